/*
 * Draws a titled frame whose border and title colours follow the theme above it in the screen
 * tree. A CSS provider of the container's own holds both rules, and its text is written anew at
 * construction, with a new title and when the container's place in the widget tree changes.
 */
#include "pkg_widgets/kiv_border_container.h"

#include <gtkmm/label.h>

#include "pkg_themes/kiv_theme_css.h"
#include "pkg_widgets/kiv_buttons.h"

KivBorderContainerColors kivBorderContainerColors(const KivThemeData* theme) {
  // Without a theme above, the toolkit's baseline primary colour.
  const KivColor primary = theme != nullptr ? theme->colorScheme.primary : KivColor(0xFF6750A4);
  if (theme != nullptr && !theme->isLight()) return {KivColor(0xFFFAFAFA), KivColor(0xFFDCDCDC)};
  return {primary, primary};
}

KivBorderContainer::KivBorderContainer() : css_(Gtk::CssProvider::create()) {
  frame_.get_style_context()->add_class("kiv-border-container");
  frame_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  add(frame_);
  restyle();
}

void KivBorderContainer::setTitle(const std::string& title) {
  frame_.set_label(title);
  restyle();
}

void KivBorderContainer::on_hierarchy_changed(Gtk::Widget* previousTop) {
  KivDisabled::on_hierarchy_changed(previousTop);
  restyle();
}

void KivBorderContainer::restyle() {
  colors_ = kivBorderContainerColors(kivAmbientTheme(*this));
  css_->load_from_data("frame > border { border: 1px solid " + kivCssColor(colors_.border) +
                       "; border-radius: 5px; } frame > label { color: " +
                       kivCssColor(colors_.title) + "; margin: 0 4px; }");
  // A provider added to one widget's style context does not reach its children, so the label gets
  // it too. Setting a title makes a new label, which is why setTitle restyles.
  if (Gtk::Widget* title = frame_.get_label_widget()) {
    title->get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
}
