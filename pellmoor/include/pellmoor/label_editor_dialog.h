#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>

#include "pellmoor/label_editor_model.h"
#include "pellmoor/pellmoor_text.h"
#include "pkg_widgets/kiv_inputs.h"

// The dialog in which the operator edits the pick-list texts of one
// distribution list's production: the main label, and a table of extra
// entries (a word of the list's file headers, its label, a trash button)
// with an add button while words are left. It opens without blocking; `done`
// is called once with the model when it closes with OK, never otherwise.
class LabelEditorDialog : public Gtk::Window {
 public:
  using Done = std::function<void(const LabelEditorModel&)>;
  LabelEditorDialog(Gtk::Window* parent, LabelEditorModel model,
                    std::shared_ptr<const PellmoorText> text, Done done);

  LabelEditorModel& model() { return model_; }
  Gtk::Entry& mainLabel() { return mainLabel_->entry(); }
  void ok();
  void cancel();

 private:
  void rebuildRows();

  LabelEditorModel model_;
  std::shared_ptr<const PellmoorText> text_;
  Done done_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Label title_;
  Gtk::Label production_;
  KivTextInput* mainLabel_ = nullptr;
  Gtk::Grid rows_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 10};
  bool closed_ = false;
};
