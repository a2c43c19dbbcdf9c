#include "pellmoor/label_editor_dialog.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/comboboxtext.h>

#include "pkg_widgets/kiv_buttons.h"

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
  mainLabel_.set_text(model_.mainLabel());
  mainLabel_.set_placeholder_text("Label");
  mainLabel_.get_accessible()->set_name("Label");
  mainLabel_.signal_changed().connect([this] { model_.setMainLabel(mainLabel_.get_text()); });
  mainLabel_.signal_activate().connect([this] { ok(); });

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
  content_.pack_start(mainLabel_, Gtk::PACK_SHRINK);
  content_.pack_start(rows_, Gtk::PACK_SHRINK);
  content_.pack_start(buttons_, Gtk::PACK_SHRINK);
  add(content_);
  rebuildRows();
  // Closing the window by its frame is a cancel.
  signal_delete_event().connect([this](GdkEventAny*) {
    cancel();
    return true;
  });
  show_all();
}

void LabelEditorDialog::rebuildRows() {
  for (Gtk::Widget* child : rows_.get_children()) rows_.remove(*child);
  rows_.attach(*boldLabel("key"), 0, 0);
  rows_.attach(*boldLabel("value"), 1, 0);
  int row = 1;
  for (const std::string& word : model_.extraKeys()) {
    auto* dropdown = Gtk::make_managed<Gtk::ComboBoxText>();
    dropdown->append(word, word.empty() ? " " : word);
    for (const std::string& option : model_.options()) dropdown->append(option, option);
    dropdown->set_active_id(word);
    dropdown->set_sensitive(!model_.options().empty());
    dropdown->set_hexpand(true);
    dropdown->get_accessible()->set_name("key " + word);
    dropdown->signal_changed().connect([this, dropdown, word] {
      const std::string chosen = dropdown->get_active_id();
      if (chosen == word) return;
      // The rows are rebuilt by the table's replacement; leave this
      // handler before its widget goes.
      Glib::signal_idle().connect_once([this, word, chosen] { model_.renameRow(word, chosen); });
    });
    auto* value = Gtk::make_managed<Gtk::Entry>();
    value->set_has_frame(false);
    value->set_text(model_.rowLabel(word));
    value->set_hexpand(true);
    value->get_accessible()->set_name("value " + word);
    value->signal_changed().connect(
        [this, value, word] { model_.setRowLabel(word, value->get_text()); });
    value->signal_activate().connect([this] { ok(); });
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
