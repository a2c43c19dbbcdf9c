#include "pellmoor/label_editor_dialog.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>

#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_inputs.h"

namespace {

constexpr int kRowHeight = 32;

Gtk::Label* boldLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
  label->set_xalign(0);
  return label;
}

}  // namespace

LabelEditorDialog::LabelEditorDialog(Gtk::Window* parent, LabelEditorModel model,
                                     std::shared_ptr<const PellmoorText> text, Done done)
    : model_(std::move(model)), text_(std::move(text)), done_(std::move(done)) {
  const std::string title = text_->choose("Bewerk pakbon tekst", "Edit picklist text");
  set_title(title);
  set_modal(true);
  if (parent != nullptr) set_transient_for(*parent);
  set_default_size(520, -1);
  set_border_width(20);
  get_accessible()->set_name(title);

  title_.set_markup("<big><b>" + Glib::Markup::escape_text(title) + "</b></big>");
  title_.set_xalign(0);
  production_.set_text(model_.production());
  production_.set_xalign(0);
  mainLabel_ = Gtk::make_managed<KivTextInput>(KivTextInput::Fields{
      .text = model_.mainLabel(),
      .label = [] { return "Label"; },
      .hint = [] { return "Label"; },
      .onChanged = [this](const std::string& text) { model_.setMainLabel(text); },
      .onEditingComplete = [this] { ok(); }});
  mainLabel_->entry().get_accessible()->set_name("Label");

  rows_.set_column_homogeneous(false);
  rows_.set_row_spacing(0);
  rows_.set_column_spacing(8);
  model_.onTableReplaced([this] { rebuildRows(); });

  auto* cancelButton = Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{
      .onPressed = [this] { cancel(); },
      .label = [text = text_] { return text->choose("Annuleren", "Cancel"); }});
  auto* okButton = Gtk::make_managed<KivFilledButton>(
      KivFilledButton::Fields{.onPressed = [this] { ok(); }, .label = [] { return "OK"; }});
  buttons_.set_halign(Gtk::ALIGN_END);
  buttons_.pack_start(*cancelButton, Gtk::PACK_SHRINK);
  buttons_.pack_start(*okButton, Gtk::PACK_SHRINK);

  content_.pack_start(title_, Gtk::PACK_SHRINK);
  content_.pack_start(production_, Gtk::PACK_SHRINK);
  content_.pack_start(*mainLabel_, Gtk::PACK_SHRINK);
  content_.pack_start(rows_, Gtk::PACK_SHRINK);
  content_.pack_start(buttons_, Gtk::PACK_SHRINK);
  add(content_);
  rebuildRows();
  // Closing the window by its frame, or with Escape, is a cancel.
  signal_delete_event().connect([this](GdkEventAny*) {
    cancel();
    return true;
  });
  signal_key_press_event().connect(
      [this](GdkEventKey* key) {
        if (key->keyval != GDK_KEY_Escape) return false;
        cancel();
        return true;
      },
      false);
  show_all();
}

void LabelEditorDialog::rebuildRows() {
  for (Gtk::Widget* child : rows_.get_children()) rows_.remove(*child);
  rows_.attach(*boldLabel("key"), 0, 0);
  rows_.attach(*boldLabel("value"), 1, 0);
  int row = 1;
  for (const std::string& word : model_.extraKeys()) {
    std::vector<KivDropdownOption<std::string>> options;
    for (const std::string& option : model_.options()) {
      options.push_back({.label = [option] { return option; },
                         .value = option,
                         .onSelect =
                             [this, word](std::optional<std::string> chosen) {
                               if (!chosen) return;
                               // The rows are made anew by the table's
                               // replacement: not inside this row's handler.
                               Glib::signal_idle().connect_once(
                                   [this, word, chosen] { model_.renameRow(word, *chosen); });
                             }});
    }
    auto* dropdown =
        Gtk::make_managed<KivDropdown<std::string>>(std::move(options), [word] { return word; });
    dropdown->set_sensitive(!model_.options().empty());
    dropdown->set_hexpand(true);
    dropdown->get_accessible()->set_name("key " + word);
    auto* value = Gtk::make_managed<KivTextInput>(KivTextInput::Fields{
        .text = model_.rowLabel(word),
        .onChanged = [this, word](const std::string& text) { model_.setRowLabel(word, text); },
        .onEditingComplete = [this] { ok(); },
        .bordered = false});
    value->set_hexpand(true);
    value->entry().get_accessible()->set_name("value " + word);
    auto* trash = Gtk::make_managed<KivIconButton>(
        KivIconButton::Fields{.onPressed =
                                  [this, word] {
                                    Glib::signal_idle().connect_once([this, word] {
                                      model_.removeRow(word);
                                      rebuildRows();
                                    });
                                  },
                              .icon = KivIcons::trash,
                              .accessibleName = "trash " + word});
    rows_.attach(*dropdown, 0, row);
    rows_.attach(*value, 1, row);
    rows_.attach(*trash, 2, row);
    ++row;
  }
  if (model_.canAddRow()) {
    auto* add = Gtk::make_managed<KivIconButton>(
        KivIconButton::Fields{.onPressed =
                                  [this] {
                                    Glib::signal_idle().connect_once([this] {
                                      model_.addRow();
                                      rebuildRows();
                                    });
                                  },
                              .icon = KivIcons::add,
                              .accessibleName = "add"});
    rows_.attach(*add, 2, row);
  }
  rows_.set_size_request(-1, kRowHeight * (static_cast<int>(model_.extraKeys().size()) + 2));
  rows_.show_all();
}

void LabelEditorDialog::ok() {
  if (closed_) return;
  closed_ = true;
  hide();
  if (done_) done_(model_);
}

void LabelEditorDialog::cancel() {
  if (closed_) return;
  closed_ = true;
  hide();
}
