/*
 * Shows one icon button that flips the model's theme mode and pictures the mode a press would
 * bring: the dark icon and label in light mode, the light ones otherwise. A change in the model
 * only makes a request to nextFrame_, whose callback then replaces icon and label together.
 */
#include "pkg_widgets/kiv_dark_mode_toggle.h"

#include "pkg_widgets/kiv_accessible_name.h"
#include "pkg_widgets/pkg_widgets_text.h"

KivDarkModeToggleButton::KivDarkModeToggleButton(KivDarkModeModel& model)
    : model_(model), nextFrame_(*this, [this] { rebuild(); }) {
  set_size_request(-1, 24);
  set_margin_end(12);
  button_.set_relief(Gtk::RELIEF_NONE);
  button_.set_focus_on_click(false);
  button_.set_valign(Gtk::ALIGN_CENTER);
  button_.get_style_context()->add_class("kiv-icon-button");
  button_.signal_clicked().connect([this] { model_.toggleMode(); });
  pack_start(button_, false, false);
  kivFollowAccessibleName(*this, button_);
  listener_ = model_.addListener([this] { nextFrame_.request(); });
  rebuild();
}

KivDarkModeToggleButton::~KivDarkModeToggleButton() {
  model_.removeListener(listener_);
}

void KivDarkModeToggleButton::rebuild() {
  // A button holds one child, so the old icon has to leave before the new one is added; on the
  // first call there is none.
  if (icon_ != nullptr) button_.remove();
  const bool light = model_.mode() == KivThemeMode::light;
  icon_ = Gtk::make_managed<KivIcon>(light ? KivIcons::darkMode : KivIcons::lightMode, std::nullopt,
                                     24);
  button_.add(*icon_);
  icon_->show();
  relabel();
}

void KivDarkModeToggleButton::relabel() {
  const PkgWidgetsText& texts = PkgWidgetsText::load(kivAmbientLanguage(*this));
  const bool light = model_.mode() == KivThemeMode::light;
  button_.get_accessible()->set_name(light ? texts.darkMode() : texts.lightMode());
}
