#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include <vector>

#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_theme_data.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_theme_follower.h"

// The window-wide change signal of the page layout: five flags, all false,
// that nothing reads; a notification rebuilds every scaffold.
class KivScaffoldModel : public KivChangeNotifier {
 public:
  bool flags[5] = {false, false, false, false, false};
};

// The bar on top of a page: the title at the start and the header actions at
// the end, each action under a button style of its own (icons always shown
// beside captions, no minimum size, the default gap).
class KivAppBar : public Gtk::Box {
 public:
  KivAppBar(Gtk::Widget& title, const std::vector<Gtk::Widget*>& actions = {});
  static constexpr int kHeight = 56;
  // The style the actions' buttons follow.
  static KivButtonThemeExtension actionButtonExtension();

 private:
  Gtk::Box actions_;
};

// A thin vertical line between groups of app-bar actions, 20 wide, inset 10
// at top and bottom; in a dark theme black or white, whichever contrasts
// more with the theme's divider colour.
class KivAppBarActionsDivider : public Gtk::DrawingArea {
 public:
  KivAppBarActionsDivider();
  // The colour it draws in, for the theme above it (or none).
  KivColor lineColor() const;

 private:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override;
  KivThemeFollower theme_{*this, [this] { queue_draw(); }};
};

// The colour of the actions divider in `theme` (light without one).
KivColor kivActionsDividerColor(const KivThemeData* theme);

// A page: the app bar on top and the body below it. It rebuilds (in the next
// frame) whenever the scaffold model notifies.
class KivScaffold : public Gtk::Box {
 public:
  KivScaffold(KivScaffoldModel& model, KivAppBar& appBar, Gtk::Widget& body);
  ~KivScaffold() override;
  int builds() const { return builds_; }

 private:
  void rebuild();
  KivScaffoldModel& model_;
  KivAppBar& appBar_;
  Gtk::Widget& body_;
  KivChangeNotifier::ListenerId listener_;
  KivNextFrame nextFrame_;
  int builds_ = 0;
};
