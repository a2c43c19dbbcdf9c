#include "pkg_widgets/kiv_theme_follower.h"

#include "pkg_widgets/kiv_screen_host.h"

KivThemeFollower::KivThemeFollower(Gtk::Widget& widget, std::function<void()> restyle)
    : widget_(widget), restyle_(std::move(restyle)) {
  moved_ = widget_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { follow(); });
  follow();
}

KivThemeFollower::~KivThemeFollower() {
  moved_.disconnect();
  leave();
}

void KivThemeFollower::follow() {
  KivThemeStyleSheet* sheet = kivAmbient<KivThemeStyleSheet>(widget_);
  if (sheet == sheet_ && !sheetAlive_.expired()) return;
  leave();
  sheet_ = sheet;
  if (sheet_ == nullptr) return;
  sheetAlive_ = sheet_->lifetime();
  listener_ = sheet_->addListener([this] { restyle_(); });
  // Shown in a tree with a theme: take its colours now.
  restyle_();
}

void KivThemeFollower::leave() {
  // A sheet that ended before the part took its listeners with it.
  if (sheet_ != nullptr && !sheetAlive_.expired()) sheet_->removeListener(listener_);
  sheet_ = nullptr;
  sheetAlive_.reset();
}
