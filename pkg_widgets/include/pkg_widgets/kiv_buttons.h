#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>

#include "pkg_icons/kiv_icon.h"
#include "pkg_widgets/kiv_disabled.h"

// The ambient button style: minimum sizes, the gap between icon and caption,
// and whether the icon shows beside a caption (see kivShowsIcon).
struct KivButtonThemeExtension {
  std::optional<int> minWidth = {};
  std::optional<int> minHeight = {};
  std::optional<int> gapWidth = {};
  std::optional<bool> showIconButtonIcon = {};
  std::optional<bool> showFilledButtonIcon = {};
};

// The show-icon rule: with no flag, or a true one, the icon shows; with a
// false one only when the caption is empty.
bool kivShowsIcon(std::optional<bool> flag, const std::string& caption);
// The gap between a button's children: the extension's, else 15.
int kivButtonGap(const std::optional<KivButtonThemeExtension>& extension);

// A flat button with an icon and an optional upper-cased caption. Its
// accessible name is the caption, else `accessibleName`, else the icon's name.
class KivIconButton : public KivDisabled {
 public:
  struct Fields {
    std::function<void()> onPressed = {};
    KivIcons icon = KivIcons::add;
    std::function<std::string()> label = {};
    std::optional<Gdk::RGBA> color = {};
    std::optional<int> iconSize = {};
    std::optional<int> width = {};
    bool disabled = false;
    std::string accessibleName = {};
    std::optional<KivButtonThemeExtension> theme = {};
  };
  explicit KivIconButton(Fields fields);
  void update(Fields fields);
  Gtk::Button& button() { return button_; }
  const KivIcon* shownIcon() const { return icon_; }
  const Gtk::Label* shownCaption() const { return caption_; }

 private:
  void rebuild();
  Fields fields_;
  Gtk::Button button_;
  Gtk::Box row_;
  KivIcon* icon_ = nullptr;
  Gtk::Label* caption_ = nullptr;
};

// The filled, coloured button of larger actions; caption and icon in black
// or white, whichever contrasts more with the fill.
class KivFilledButton : public KivDisabled {
 public:
  struct Fields {
    std::function<void()> onPressed = {};
    std::optional<KivIcons> icon = {};
    std::function<std::string()> label = {};
    std::function<std::string()> tooltip = {};
    std::optional<Gdk::RGBA> color = {};
    int iconSize = 24;
    bool disabled = false;
    int horizontalPadding = 20;
    std::optional<KivButtonThemeExtension> theme = {};
  };
  explicit KivFilledButton(Fields fields);
  void update(Fields fields);
  Gtk::Button& button() { return button_; }
  Gdk::RGBA contentColor() const { return content_; }
  Gtk::Align contentAlignment() const { return row_.get_halign(); }

 private:
  void rebuild();
  Fields fields_;
  Gtk::Button button_;
  Gtk::Box row_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  Gdk::RGBA content_;
};

// A check box: an icon button showing a checked or an empty square; a press
// calls `onChanged` with the negated value unless disabled. It keeps no
// state: the caller rebuilds it with the new value.
class KivCheckBox : public KivIconButton {
 public:
  struct Fields {
    bool value = false;
    bool disabled = false;
    std::function<void(bool)> onChanged = {};
    std::string accessibleName = {};
  };
  explicit KivCheckBox(Fields fields);
  void update(Fields fields);

 private:
  static KivIconButton::Fields iconFields(const Fields& fields);
  Fields fields_;
};

// Black or white, whichever contrasts more with `fill`.
Gdk::RGBA kivMostContrastingBlackOrWhite(const Gdk::RGBA& fill);
