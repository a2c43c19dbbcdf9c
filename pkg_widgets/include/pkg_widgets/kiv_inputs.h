/*
 * Declares a single-line text field with its label, and defines a popup menu over options of a
 * caller-chosen type. The dropdown does its work while it is constructed: it stores the options,
 * builds the face, then makes one menu item per option, with content chosen by the mode.
 * Activating an item looks its option up by index and passes the value to that option's callback.
 * Neither the face nor the option list is changed by a selection, so showing a new choice is left
 * to the caller.
 */
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "pkg_icons/kiv_icon.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_label.h"

// The label and hint a text input shows: the label unless it is "", "--" or
// "null"; the hint lower-cased the same way, "--" when that leaves nothing.
std::optional<std::string> kivInputLabel(const std::string& label);
std::string kivInputHint(const std::string& hint);

// A single-line text field with a label above it. The text given when it is
// made starts the field; later changes of the caller's text do not reach it.
class KivTextInput : public Gtk::Box {
 public:
  struct Fields {
    std::string text;
    std::function<std::string()> label = {};
    std::function<std::string()> hint = {};
    std::function<void(const std::string&)> onChanged = {};
    std::function<void()> onEditingComplete = {};
    bool bordered = true;
  };
  explicit KivTextInput(Fields fields);
  Gtk::Entry& entry() { return entry_; }
  Gtk::Label& label() { return label_; }

 private:
  Fields fields_;
  Gtk::Label label_;
  Gtk::Entry entry_;
};

// How dropdown options render, by position.
enum class KivDropdownMode { label = 0, checkbox = 1, icon = 2, color = 3, custom = 4 };
// "KivDropdownMode." followed by the member's name.
std::string kivDropdownModeText(KivDropdownMode mode);

template <class T>
struct KivDropdownOption {
  std::function<std::string()> label;
  T value;
  // Optional: an empty callback makes activating the item do nothing. The dropdown passes the
  // option's own value, so the argument is never empty when it comes from there.
  std::function<void(std::optional<T>)> onSelect;
};

// A popup menu over typed options; its face shows the drop-down arrow and
// the current choice. It opens only when there are options.
template <class T>
class KivDropdown : public Gtk::MenuButton {
 public:
  KivDropdown(std::vector<KivDropdownOption<T>> options, std::function<std::string()> selectedLabel,
              KivDropdownMode mode = KivDropdownMode::label);
  Gtk::Menu& menu() { return menu_; }
  KivLabel& face() { return *faceLabel_; }

 private:
  Gtk::Widget* render(const KivDropdownOption<T>& option) const;
  // Item handlers keep positions in this list, so it must not be reordered or shortened while the
  // menu exists.
  std::vector<KivDropdownOption<T>> options_;
  KivDropdownMode mode_;
  Gtk::Box faceRow_;
  // Not owned here: the label is managed by `faceRow_`, which must keep it for `face()` to stay
  // valid.
  KivLabel* faceLabel_;
  Gtk::Menu menu_;
};

template <class T>
KivDropdown<T>::KivDropdown(std::vector<KivDropdownOption<T>> options,
                            std::function<std::string()> selectedLabel, KivDropdownMode mode)
    : options_(std::move(options)), mode_(mode), faceRow_(Gtk::ORIENTATION_HORIZONTAL) {
  faceRow_.pack_start(*Gtk::make_managed<KivIcon>(KivIcons::dropDown, std::nullopt, 24), false,
                      false);
  faceLabel_ = Gtk::make_managed<KivLabel>(KivLabel::Fields{.text = selectedLabel});
  faceRow_.pack_start(*faceLabel_, false, false);
  add(faceRow_);
  // Read once, at construction; a callback that later returns another text does not change this
  // accessible name.
  get_accessible()->set_name(selectedLabel ? selectedLabel() : std::string());
  for (std::size_t i = 0; i < options_.size(); ++i) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    item->set_size_request(-1, 48);
    // A null result leaves the item without a child; it still gets its height, accessible name and
    // handler.
    if (Gtk::Widget* content = render(options_[i])) item->add(*content);
    item->get_accessible()->set_name(options_[i].label ? options_[i].label() : std::string());
    item->signal_activate().connect([this, i] {
      const auto& option = options_[i];
      if (option.onSelect) option.onSelect(option.value);
    });
    menu_.append(*item);
  }
  // The menu is a window of its own, so showing the button's parents would not show the items.
  menu_.show_all();
  set_popup(menu_);
  // Must follow `set_popup`, which itself makes the button sensitive when given a menu, even one
  // without items.
  set_sensitive(!options_.empty());
  get_style_context()->add_class("kiv-dropdown");
}

template <class T>
Gtk::Widget* KivDropdown<T>::render(const KivDropdownOption<T>& option) const {
  auto label = [&option] {
    return Gtk::make_managed<KivLabel>(KivLabel::Fields{.text = option.label});
  };
  auto row = [] { return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10); };
  switch (mode_) {
    case KivDropdownMode::label:
      return label();
    case KivDropdownMode::checkbox:
      // The mode is known only at run time but `T` at compile time, so a mismatch throws while the
      // first item is built; with no options nothing is thrown.
      if constexpr (std::is_same_v<T, bool>) {
        auto* box = row();
        // Only displays the value: it has no `onChanged`, and the choice is reported through the
        // menu item.
        box->pack_start(*Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = option.value}),
                        false, false);
        box->pack_start(*label(), false, false);
        return box;
      } else {
        throw std::logic_error("A check-box dropdown needs options of type bool");
      }
    case KivDropdownMode::icon: {
      auto* box = row();
      box->pack_start(*Gtk::make_managed<KivIcon>(KivIcons::close, std::nullopt, 24), false, false);
      box->pack_start(*label(), false, false);
      return box;
    }
    case KivDropdownMode::color: {
      auto* box = row();
      // A value "a1b2c3" gives the label text "#a1b2c3", which a form-mode label shows as a
      // swatch. Types that don't convert to a string get the caption alone.
      if constexpr (std::is_convertible_v<T, std::string>) {
        const std::string code = "#" + std::string(option.value);
        box->pack_start(
            *Gtk::make_managed<KivLabel>(KivLabel::Fields{.text = [code] { return code; }}), false,
            false);
      }
      box->pack_start(*label(), false, false);
      return box;
    }
    case KivDropdownMode::custom:
      return nullptr;
  }
  return nullptr;
}
