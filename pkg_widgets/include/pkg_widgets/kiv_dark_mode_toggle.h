#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_icons/kiv_icon.h"
#include "pkg_widgets/kiv_language_follower.h"
#include "pkg_widgets/kiv_screen_host.h"

// The header's icon that flips between the light and the dark look: the
// moon while light, the sun otherwise. It follows the model in the next
// frame after it notifies.
class KivDarkModeToggleButton : public Gtk::Box {
 public:
  explicit KivDarkModeToggleButton(KivDarkModeModel& model);
  ~KivDarkModeToggleButton() override;
  Gtk::Button& button() { return button_; }
  KivIcons shownIcon() const { return icon_->icon(); }

 private:
  void rebuild();
  // Names the button in the screen tree's language.
  void relabel();
  KivDarkModeModel& model_;
  Gtk::Button button_;
  KivIcon* icon_ = nullptr;
  KivChangeNotifier::ListenerId listener_;
  KivNextFrame nextFrame_;
  KivLanguageFollower languageFollower_{*this, [this] { relabel(); }};
};
