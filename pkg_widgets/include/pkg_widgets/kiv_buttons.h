#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pkg_icons/kiv_icon.h"
#include "pkg_state_management/kiv_build_context.h"
#include "pkg_themes/kiv_theme_data.h"
#include "pkg_widgets/kiv_disabled.h"
#include "pkg_widgets/kiv_theme_follower.h"

// The show-icon rule: with no flag, or a true one, the icon shows; with a
// false one only when the caption is empty.
bool kivShowsIcon(std::optional<bool> flag, const std::string& caption);
// The gap between a button's children: the extension's, else 15.
int kivButtonGap(const std::optional<KivButtonThemeExtension>& extension);
// The theme provided above `widget` in the screen tree it is shown in (the
// current one of a provided style sheet, else a provided theme), if any.
const KivThemeData* kivAmbientTheme(const Gtk::Widget& widget);
// The same for a position of the screen tree.
const KivThemeData* kivThemeAt(const KivBuildContext& position);

// Makes the buttons below `widget` follow `extension` instead of the theme's.
void kivOverrideButtonExtension(Gtk::Widget& widget, const KivButtonThemeExtension& extension);

// The button extension a button follows: its own, else the nearest override
// above it, else the ambient theme's.
std::optional<KivButtonThemeExtension> kivButtonExtension(
    const std::optional<KivButtonThemeExtension>& own, const Gtk::Widget& widget);

// A flat button with an icon and an optional upper-cased caption. Its
// accessible name is the caption, else `accessibleName`, else the icon's name.
class KivIconButton : public KivDisabled {
 public:
  struct Fields {
    std::function<void()> onPressed = {};
    KivIcons icon = KivIcons::add;
    std::function<std::string()> label = {};
    std::optional<KivColor> color = {};
    std::optional<int> iconSize = {};
    std::optional<int> width = {};
    bool disabled = false;
    std::string accessibleName = {};
    std::optional<KivButtonThemeExtension> extension = {};
  };
  explicit KivIconButton(Fields fields);
  void update(Fields fields);
  Gtk::Button& button() { return *button_; }
  const KivIcon* shownIcon() const { return icon_; }
  const Gtk::Label* shownCaption() const { return caption_; }

 protected:
  // An icon button drawn on `button` (e.g. a toggle button).
  KivIconButton(Fields fields, std::unique_ptr<Gtk::Button> button);
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;

 private:
  void rebuild();
  Fields fields_;
  std::unique_ptr<Gtk::Button> button_;
  Gtk::Box row_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string tints_;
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
    std::optional<KivColor> color = {};
    int iconSize = 24;
    bool disabled = false;
    int horizontalPadding = 20;
    std::optional<KivButtonThemeExtension> extension = {};
  };
  explicit KivFilledButton(Fields fields);
  void update(Fields fields);
  Gtk::Button& button() { return button_; }
  KivColor contentColor() const { return content_; }
  KivColor fillColor() const { return fill_; }
  Gtk::Align contentAlignment() const { return row_.get_halign(); }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;

 private:
  void rebuild();
  Fields fields_;
  Gtk::Button button_;
  Gtk::Box row_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  KivColor fill_;
  KivColor content_;
  KivThemeFollower theme_{*this, [this] { rebuild(); }};
};

// A check box: an icon button showing a checked or an empty square; a press
// calls `onChanged` with the negated value unless disabled. It keeps no
// state: the caller rebuilds it with the new value. Assistive technology
// sees a check box, checked while the value is true.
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
  static KivIconButton::Fields iconFields(KivCheckBox& box, const Fields& fields);
  // Puts the toggle's state back to the value shown.
  void showValue();
  Fields fields_;
  bool showingValue_ = false;
};

// A screen colour as GDK's.
Gdk::RGBA kivRgba(KivColor color);
