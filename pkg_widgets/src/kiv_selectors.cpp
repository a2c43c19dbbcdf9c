/*
 * Lets the user choose a file or folder through a platform dialog and shows the chosen path in a
 * framed row. Pressing the folder button runs select, which finds an existing folder to start in,
 * marks the selector busy and hands the dialog a callback. The answer updates the path, stores it
 * as a cookie, redraws and then tells the owner. Rebuild derives the visible state from the
 * fields, path_ and busy_, so it must follow a change to any of them.
 */
#include "pkg_widgets/kiv_selectors.h"

#include <filesystem>
#include <system_error>

#include "pkg_core/kiv_logger.h"
#include "pkg_widgets/kiv_label.h"
#include "pkg_widgets/pkg_widgets_text.h"
#include "ui_engine/method_arguments.h"

namespace fs = std::filesystem;

namespace {

// Makes a path absolute and tidies it without needing it to exist: in /data, "a/../b" becomes
// "/data/b". An empty path means the current folder, and on an error the text comes back
// unchanged.
std::string resolved(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
  return error ? path : absolute.lexically_normal().string();
}

// Hands the channel's answer to `done`; an error is logged as the picker's.
ui_engine::ReplyHandler answerFrom(const std::string& picker, KivPathDialogs::Done done) {
  // Each reply calls done once: a failure passes no path and an exception, while a success passes
  // a path or nothing, with a null exception.
  return [picker, done = std::move(done)](const ui_engine::MethodReply& reply) {
    if (!reply.isSuccess()) {
      const std::string message = reply.error().code + ": " + reply.error().message;
      Logger::get(picker).severe(picker + ".pick() error: " + message);
      done(std::nullopt, std::make_exception_ptr(std::runtime_error(message)));
      return;
    }
    std::optional<std::string> chosen;
    GVariant* value = reply.value().get();
    if (value != nullptr) {
      // "ms": a maybe-string, or a plain string.
      GVariant* inner = g_variant_is_of_type(value, G_VARIANT_TYPE_MAYBE)
                            ? g_variant_get_maybe(value)
                            : g_variant_ref(value);
      // An empty maybe gives null here, which leaves chosen unset, as does a value that isn't a
      // string.
      if (inner != nullptr) {
        if (g_variant_is_of_type(inner, G_VARIANT_TYPE_STRING))
          chosen = g_variant_get_string(inner, nullptr);
        // Both ways of getting inner yield a reference of our own, so one release fits either.
        g_variant_unref(inner);
      }
    }
    done(chosen, nullptr);
  };
}

}  // namespace

void KivChannelPathDialogs::pickFile(const std::string& initialDirectory,
                                     const std::string& groupLabel,
                                     const std::vector<std::string>& extensions, Done done) {
  Logger::get("KivFilePicker").info("KivFilePicker.pick()");
  ui_engine::MethodArguments::Builder arguments;
  arguments.add("extensions", ui_engine::Variant::fromStrings(extensions));
  arguments.add("label", ui_engine::Variant::fromString(groupLabel));
  arguments.add("initialDirectory", ui_engine::Variant::fromString(initialDirectory));
  // The callback moves into the reply handler, so this returns without waiting for the user's
  // choice.
  messenger_.platform().invoke("file_chooser", {"pickFile", arguments.build()},
                               answerFrom("KivFilePicker", std::move(done)));
}

void KivChannelPathDialogs::pickDirectory(const std::string& initialDirectory, Done done) {
  Logger::get("KivDirectoryPicker").info("KivDirectoryPicker.pick()");
  ui_engine::MethodArguments::Builder arguments;
  arguments.add("initialDirectory", ui_engine::Variant::fromString(initialDirectory));
  messenger_.platform().invoke("file_chooser", {"pickDirectory", arguments.build()},
                               answerFrom("KivDirectoryPicker", std::move(done)));
}

// The hint "Image" with png and jpg gives "Image ([png, jpg])"; with no extensions it gives "Image
// ([])".
std::string kivFileGroupLabel(const std::string& hint, const std::vector<std::string>& extensions) {
  std::string list;
  for (const auto& extension : extensions) list += (list.empty() ? "" : ", ") + extension;
  return hint + " ([" + list + "])";
}

// Climbs until a folder exists: if just /data is there, "/data/old/sub" gives "/data".
std::string kivExistingFolder(const std::string& start) {
  fs::path folder = resolved(start);
  std::error_code error;
  // The root is its own parent, so comparing the two ends the loop there. The error argument keeps
  // is_directory from throwing on unreadable paths.
  while (!fs::is_directory(folder, error) && folder.has_parent_path() &&
         folder.parent_path() != folder) {
    folder = folder.parent_path();
  }
  return folder.string();
}

KivPathSelector::KivPathSelector(Kind kind, Fields fields, IApplication& application,
                                 KivPathDialogs& dialogs)
    : kind_(kind),
      fields_(std::move(fields)),
      application_(application),
      dialogs_(dialogs),
      row_(Gtk::ORIENTATION_HORIZONTAL, 10) {
  row_.set_margin_top(10);
  shownText_.set_xalign(0);
  shownText_.set_ellipsize(Pango::ELLIPSIZE_START);
  shownText_.set_margin_start(8);
  shownText_.set_margin_end(8);
  // The path's help cursor needs a window of the text's own.
  shownTextArea_.set_visible_window(false);
  shownTextArea_.add(shownText_);
  frame_.frame().add(shownTextArea_);
  row_.pack_start(frame_, true, true);
  add(row_);
  get_style_context()->add_class("kiv-path-selector");
  // The fields must be adopted first, since rebuild shows path_.
  adoptFields();
  rebuild();
}

KivPathSelector::~KivPathSelector() {
  *alive_ = false;
}

void KivPathSelector::update(Fields fields) {
  fields_ = std::move(fields);
  adoptFields();
  rebuild();
}

// An absent field leaves path_ alone, so a path the user chose survives an update that names none.
void KivPathSelector::adoptFields() {
  const auto& given = kind_ == Kind::file ? fields_.file : fields_.directory;
  if (given) {
    path_ = *given;
    resolvedPath_ = resolved(*given);
  }
}

void KivPathSelector::rebuild() {
  const bool empty = path_.empty();
  // Without a path the hint is the title and the label stands in as placeholder text; with one,
  // the label moves up to the title and the path takes its place.
  frame_.setTitle(empty ? fields_.hint : fields_.label);
  shownText_.set_text(empty ? fields_.label : path_);
  // Removed first on each pass, so the placeholder colour goes away once there is a path.
  shownText_.get_style_context()->remove_class("kiv-placeholder");
  if (empty) shownText_.get_style_context()->add_class("kiv-placeholder");
  // Reads resolvedPath_ when the tooltip is asked for, so it isn't tied to the value at this
  // moment.
  kivSetTooltip(shownTextArea_, [this] { return resolvedPath_; });
  frame_.setDisabled(fields_.disabled || busy_);
  frame_.frame().get_accessible()->set_name(fields_.label);
  frame_.get_accessible()->set_name(fields_.label);
  row_.get_accessible()->set_name(fields_.label);
  shownText_.get_accessible()->set_name(fields_.label + ": " + (empty ? std::string() : path_));

  // The button handlers below copy this value, so they are handed over anew on each rebuild; a
  // change of busy_ without one would leave them acting on the old state.
  const bool inert = fields_.disabled || busy_;
  const bool showsClear = kind_ == Kind::file && (fields_.file.has_value() || !path_.empty());
  // The clear button is hidden rather than removed: it may be the one being
  // pressed.
  if (kind_ == Kind::file && clearButton_ == nullptr) {
    clearButton_ = Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{});
    row_.pack_start(*clearButton_, false, false);
    clearButton_->show_all();
    // Set after the first show_all, so that a later show_all on a parent doesn't bring back a
    // hidden clear button.
    clearButton_->set_no_show_all(true);
  }
  if (clearButton_ != nullptr) clearButton_->set_visible(showsClear);
  if (clearButton_ != nullptr) {
    KivFilledButton::Fields clear;
    clear.icon = KivIcons::clear;
    clear.tooltip = [language = fields_.language] {
      return PkgWidgetsText::load(language ? language() : "nl").clear();
    };
    clear.color = KivColor(0xFFED2E1C);
    clear.onPressed = [this, inert] {
      if (!inert) this->clear();
    };
    clearButton_->update(clear);
  }
  if (folderButton_ == nullptr) {
    folderButton_ = Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{});
    row_.pack_end(*folderButton_, false, false);
    folderButton_->show_all();
  }
  KivFilledButton::Fields folder;
  folder.icon = KivIcons::folder;
  folder.tooltip = [hint = fields_.hint] { return hint; };
  folder.onPressed = [this, inert] {
    if (!inert) select();
  };
  folderButton_->update(folder);
  setDisabled(fields_.disabled);
}

// The starting point is the given file, then the given directory, then the folder remembered in
// the cookie.
void KivPathSelector::select() {
  std::string start;
  if (kind_ == Kind::file && fields_.file)
    start = *fields_.file;
  else if (fields_.directory)
    start = *fields_.directory;
  else
    start = application_.getCookie(fields_.preferenceKey);
  // The dialog starts in a folder, so "/data/a.txt" becomes "/data".
  if (kind_ == Kind::file && fields_.file) start = fs::path(start).parent_path().string();
  // Set before the dialog opens, so a second press does nothing while the first is waiting for its
  // answer.
  busy_ = true;
  rebuild();
  const std::string folder = kivExistingFolder(start);
  // The selector may be destroyed while the dialog is open. The callback holds its own copy of the
  // alive pointer and checks it before touching any member.
  auto answered = [this, alive = alive_](std::optional<std::string> chosen, std::exception_ptr) {
    // A failed or cancelled dialog only ends the busy state.
    if (!*alive) return;
    busy_ = false;
    // With no choice, path_ and the cookies stay as they were.
    if (chosen && !chosen->empty()) {
      path_ = *chosen;
      resolvedPath_ = resolved(*chosen);
      if (kind_ == Kind::file) {
        // For a file, the plain key holds its folder, which a later select can start from; the
        // full path goes under the key with ".file" added.
        application_.setCookie(fields_.preferenceKey, fs::path(*chosen).parent_path().string());
        application_.setCookie(fields_.preferenceKey + ".file", *chosen);
      } else {
        application_.setCookie(fields_.preferenceKey, *chosen);
      }
    }
    rebuild();
    // Called last, so the owner sees the new path already shown and the busy state over.
    if (chosen && !chosen->empty() && fields_.onChanged) fields_.onChanged(*chosen);
  };
  if (kind_ == Kind::file) {
    dialogs_.pickFile(folder, kivFileGroupLabel(fields_.hint, fields_.extensions),
                      fields_.extensions, answered);
  } else {
    dialogs_.pickDirectory(folder, answered);
  }
}

// Empties the shown path but leaves the cookies, so the next dialog can still start in the
// remembered folder. The owner hears onClear first, then onChanged with no value. If it keeps
// passing the old file in its fields, the next update puts that path back.
void KivPathSelector::clear() {
  path_.clear();
  resolvedPath_.clear();
  rebuild();
  if (fields_.onClear) fields_.onClear();
  if (fields_.onChanged) fields_.onChanged(std::nullopt);
}
