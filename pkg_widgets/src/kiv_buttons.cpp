/*
 * Builds the kit's icon button, filled button and check box, with the theme and extension lookups
 * they share. The icon and filled buttons each keep their fields and one GTK button for life,
 * while rebuild discards the row's content and makes it again from the fields and from what the
 * ancestors provide. That happens at construction, on update and on a hierarchy change, so
 * pointers to the row's icon or caption do not last. The check box is an icon button around a
 * toggle button: the caller owns its value, and a click only reports the value asked for.
 */
#include "pkg_widgets/kiv_buttons.h"

#include <gtkmm/cssprovider.h>

#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_state_management/kiv_provider.h"
#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

// A content part made after the button was shown (an icon with a window of
// its own) lies above the button's input window and would take its clicks:
// the input window goes back on top.
void raiseInputWindow(Gtk::Button& button) {
  // The input window exists only while the button is realized; before that there is nothing to
  // raise.
  if (GdkWindow* window = gtk_button_get_event_window(button.gobj())) gdk_window_raise(window);
}

// A cursor is set on a GDK window, so a call before the button is realized does nothing; the
// realize handler connected in assemble makes up for it.
void setCursor(Gtk::Button& button, bool enabled) {
  auto apply = [&button, enabled] {
    if (GdkWindow* window = gtk_button_get_event_window(button.gobj())) {
      GdkCursor* cursor =
          gdk_cursor_new_from_name(gdk_window_get_display(window), enabled ? "pointer" : "default");
      gdk_window_set_cursor(window, cursor);
      // The window holds its own reference to the cursor, so the one made here is given up.
      g_object_unref(cursor);
    }
  };
  if (button.get_realized()) apply();
}

// Puts the row into the button and the button into the part; a click calls
// `press`, and the cursor shows whether the part takes clicks.
void assemble(KivDisabled& part, Gtk::Button& button, Gtk::Box& row, std::function<void()> press) {
  button.add(row);
  part.add(button);
  button.signal_clicked().connect(std::move(press));
  // The disabled state is read when the button is realized, not now, so changes made by updates in
  // between count.
  button.signal_realize().connect([&part, &button] { setCursor(button, !part.disabled()); });
}

}  // namespace

// A missing flag means yes, and a flag of false counts only when there is a caption to show
// instead. So false with "Save" hides the icon, but false with an empty caption keeps it.
bool kivShowsIcon(std::optional<bool> flag, const std::string& caption) {
  return flag.value_or(true) || caption.empty();
}

int kivButtonGap(const std::optional<KivButtonThemeExtension>& extension) {
  return extension ? static_cast<int>(extension->size) : 15;
}

// Null when the widget is outside a screen tree or no theme is provided above it, as for a button
// still under construction. The theme is borrowed: the callers here read it at once and do not
// keep the pointer.
const KivThemeData* kivAmbientTheme(const Gtk::Widget& widget) {
  KivBuildContext* position = KivScreenHost::positionOf(widget);
  return position != nullptr ? kivThemeAt(*position) : nullptr;
}

const KivThemeData* kivThemeAt(const KivBuildContext& position) {
  // The style sheet knows the theme it shows (during a change of mode, the
  // one in between).
  if (auto* sheet = KivProvider<KivThemeStyleSheet>::maybeOf(position)) {
    return sheet->current().get();
  }
  return KivProvider<KivThemeData>::maybeOf(position);
}

namespace {
constexpr char kExtensionKey[] = "kiv-button-extension";
}  // namespace

void kivOverrideButtonExtension(Gtk::Widget& widget, const KivButtonThemeExtension& extension) {
  // The widget owns this heap copy. A second override under the same key deletes the first, and
  // the last one goes with the widget. Buttons already built are not told; they pick it up at
  // their next rebuild.
  g_object_set_data_full(G_OBJECT(widget.gobj()), kExtensionKey,
                         new KivButtonThemeExtension(extension),
                         [](gpointer data) { delete static_cast<KivButtonThemeExtension*>(data); });
}

// The first hit wins as a whole, without merging fields: the button's own extension, then an
// override on the widget itself or its nearest ancestor that has one, then the theme's.
std::optional<KivButtonThemeExtension> kivButtonExtension(
    const std::optional<KivButtonThemeExtension>& own, const Gtk::Widget& widget) {
  if (own) return own;
  for (GtkWidget* at = const_cast<GtkWidget*>(widget.gobj()); at != nullptr;
       at = gtk_widget_get_parent(at)) {
    if (auto* extension =
            static_cast<KivButtonThemeExtension*>(g_object_get_data(G_OBJECT(at), kExtensionKey))) {
      return *extension;
    }
  }
  if (const KivThemeData* theme = kivAmbientTheme(widget)) return theme->buttonExtension;
  return std::nullopt;
}

// Channels go from 0 to 255 into GTK's range of 0 to 1, so an alpha of 204 becomes 0.8.
Gdk::RGBA kivRgba(KivColor color) {
  Gdk::RGBA rgba;
  rgba.set_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0,
                color.alpha() / 255.0);
  return rgba;
}

KivIconButton::KivIconButton(Fields fields)
    : KivIconButton(std::move(fields), std::make_unique<Gtk::Button>()) {}

// The button is handed in so that the check box can supply a toggle button while the rest of the
// set-up stays shared.
KivIconButton::KivIconButton(Fields fields, std::unique_ptr<Gtk::Button> button)
    : fields_(std::move(fields)),
      button_(std::move(button)),
      row_(Gtk::ORIENTATION_HORIZONTAL),
      css_(Gtk::CssProvider::create()) {
  button_->set_relief(Gtk::RELIEF_NONE);
  button_->set_focus_on_click(false);
  button_->get_style_context()->add_class("kiv-icon-button");
  button_->get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  row_.set_halign(Gtk::ALIGN_CENTER);
  // The handler reads the fields at the moment of the click, so update need not connect it again.
  assemble(*this, *button_, row_, [this] {
    if (!fields_.disabled && fields_.onPressed) fields_.onPressed();
  });
  rebuild();
}

void KivIconButton::update(Fields fields) {
  fields_ = std::move(fields);
  rebuild();
}

void KivIconButton::rebuild() {
  // The icon and caption are managed widgets that die when removed from the row, so the two
  // pointers to them are cleared straight after.
  for (Gtk::Widget* child : row_.get_children()) row_.remove(*child);
  icon_ = nullptr;
  caption_ = nullptr;
  // The caption is asked for again at each rebuild, so a changed text shows only after one.
  const std::string caption = fields_.label ? fields_.label() : std::string();
  const auto extension = kivButtonExtension(fields_.extension, *this);
  const std::optional<bool> flag = extension ? extension->iconButtonShowsIcon : std::nullopt;
  row_.set_spacing(kivButtonGap(extension));
  if (kivShowsIcon(flag, caption)) {
    std::optional<Gdk::RGBA> colour;
    if (fields_.color) colour = kivRgba(*fields_.color);
    icon_ = Gtk::make_managed<KivIcon>(fields_.icon, colour, fields_.iconSize);
    row_.pack_start(*icon_, false, false);
  }
  if (fields_.label) {
    caption_ = Gtk::make_managed<Gtk::Label>(StringExtension::toUpperCase(caption));
    row_.pack_start(*caption_, false, false);
  }
  row_.show_all();
  // Round without a caption; the tints in the button's own colour, else in
  // the theme's icon colour (from the screen's style sheet).
  if (caption.empty()) {
    button_->get_style_context()->add_class("kiv-round");
  } else {
    button_->get_style_context()->remove_class("kiv-round");
  }
  const std::string tints =
      fields_.color ? "button:hover { background-image: image(" +
                          kivCssColor(fields_.color->withAlpha(kKivHoverTintAlpha)) +
                          "); }\nbutton:active { background-image: image(" +
                          kivCssColor(fields_.color->withAlpha(kKivHighlightTintAlpha)) + "); }"
                    : std::string();
  // Loading CSS makes GTK work out styles again, so a rebuild that leaves the tints alone skips
  // it.
  if (tints != tints_) {
    tints_ = tints;
    css_->load_from_data(tints_);
  }
  button_->set_size_request(fields_.width.value_or(-1), -1);
  // Assistive technology gets the caption as given, not in the capitals on screen: "Save" is shown
  // as "SAVE" but named "Save".
  const std::string name = !caption.empty() ? caption
                           : !fields_.accessibleName.empty()
                               ? fields_.accessibleName
                               : std::string(kivIconsName(fields_.icon));
  button_->get_accessible()->set_name(name);
  // The part around the button says what it holds.
  get_accessible()->set_name(name);
  setDisabled(fields_.disabled);
  // The realize handler does not run again for a button already on screen, so a change of the
  // disabled state has to set the cursor here.
  setCursor(*button_, !fields_.disabled);
  raiseInputWindow(*button_);
}

KivFilledButton::KivFilledButton(Fields fields)
    : fields_(std::move(fields)),
      row_(Gtk::ORIENTATION_HORIZONTAL),
      css_(Gtk::CssProvider::create()) {
  button_.set_focus_on_click(false);
  button_.get_style_context()->add_class("kiv-filled-button");
  button_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  assemble(*this, button_, row_, [this] {
    if (!fields_.disabled && fields_.onPressed) fields_.onPressed();
  });
  rebuild();
}

void KivFilledButton::update(Fields fields) {
  fields_ = std::move(fields);
  rebuild();
}

void KivFilledButton::rebuild() {
  for (Gtk::Widget* child : row_.get_children()) row_.remove(*child);
  const KivThemeData* theme = kivAmbientTheme(*this);
  // Without a theme above, the toolkit's baseline primary colour.
  fill_ =
      fields_.color.value_or(theme != nullptr ? theme->colorScheme.primary : KivColor(0xFF6750A4));
  // Text and icon colour derive from the fill, so the fill must be settled before the style sheet
  // and the icon are made.
  content_ = ColorExtension::mostContrastingBlackOrWhite(fill_);
  const int padding = fields_.horizontalPadding;
  css_->load_from_data("button { background-image: none; background-color: " + kivCssColor(fill_) +
                       "; color: " + kivCssColor(content_) + "; padding: 0 " + intToText(padding) +
                       "px; }");
  const std::string caption = fields_.label ? fields_.label() : std::string();
  const auto extension = kivButtonExtension(fields_.extension, *this);
  const std::optional<bool> flag = extension ? extension->filledButtonShowsIcon : std::nullopt;
  const bool showsIcon = fields_.icon && kivShowsIcon(flag, caption);
  row_.set_spacing(kivButtonGap(extension));
  if (showsIcon) {
    row_.pack_start(*Gtk::make_managed<KivIcon>(*fields_.icon, kivRgba(content_), fields_.iconSize),
                    false, false);
  }
  if (fields_.label) {
    row_.pack_start(*Gtk::make_managed<Gtk::Label>(StringExtension::toUpperCase(caption)), false,
                    false);
  }
  row_.set_halign(showsIcon && fields_.label ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  row_.show_all();
  const int minWidth = extension ? static_cast<int>(extension->minWidth) : 0;
  const int minHeight = extension ? static_cast<int>(extension->minHeight) : 0;
  // A minimum of zero or less, or no extension, becomes -1, which leaves that dimension to GTK's
  // natural size.
  button_.set_size_request(minWidth > 0 ? minWidth : -1, minHeight > 0 ? minHeight : -1);
  const std::string tooltip = fields_.tooltip ? fields_.tooltip() : std::string();
  // A tooltip that only repeats the caption is left out. The comparison uses the caption before it
  // is put in capitals.
  const bool showsTooltip = !tooltip.empty() && tooltip != caption;
  button_.set_has_tooltip(showsTooltip);
  button_.set_tooltip_text(showsTooltip ? tooltip : "");
  const std::string name = !caption.empty() ? caption : !tooltip.empty() ? tooltip : "button";
  button_.get_accessible()->set_name(name);
  get_accessible()->set_name(name);
  setDisabled(fields_.disabled);
  setCursor(button_, !fields_.disabled);
  raiseInputWindow(button_);
}

// Theme and extension are found through the ancestors, which are not there yet when the
// constructor builds the content; it is built again once the button has its place.
void KivIconButton::on_hierarchy_changed(Gtk::Widget* previousTop) {
  KivDisabled::on_hierarchy_changed(previousTop);
  rebuild();
}

void KivFilledButton::on_hierarchy_changed(Gtk::Widget* previousTop) {
  KivDisabled::on_hierarchy_changed(previousTop);
  rebuild();
}

// The toggle button's own state is the value shown, so that assistive
// technology reads it as the check box's checked state.
KivCheckBox::KivCheckBox(Fields fields)
    : KivIconButton(iconFields(*this, fields), std::make_unique<Gtk::ToggleButton>()),
      fields_(std::move(fields)) {
  button().set_size_request(24, 24);
  atk_object_set_role(button().get_accessible()->gobj(), ATK_ROLE_CHECK_BOX);
  // The base constructor has set the icon but not the toggle's state, because fields_ did not
  // exist then; this call brings the two into line.
  update(fields_);
}

// The constructor calls this before the box's own members exist, so the box may only be captured
// by reference here and not read until a press.
KivIconButton::Fields KivCheckBox::iconFields(KivCheckBox& box, const Fields& fields) {
  KivIconButton::Fields result;
  result.icon = fields.value ? KivIcons::checkboxChecked : KivIcons::checkboxUnchecked;
  result.disabled = fields.disabled;
  result.accessibleName = fields.accessibleName;
  // GTK has already flipped the toggle when this runs. With a value of false, a click turns it on,
  // showValue turns it off again and changed receives true; the mark moves only when the caller
  // passes the new value to update.
  result.onPressed = [&box, changed = fields.onChanged, value = fields.value,
                      disabled = fields.disabled] {
    // Setting the state back presses the toggle again: not a press.
    if (box.showingValue_) return;
    box.showValue();
    if (!disabled && changed) changed(!value);
  };
  return result;
}

// A differing state makes set_active emit the clicked signal before it returns, so raising the
// flag just around the call is enough. The cast holds because the constructor passes in a toggle
// button.
void KivCheckBox::showValue() {
  showingValue_ = true;
  static_cast<Gtk::ToggleButton&>(button()).set_active(fields_.value);
  showingValue_ = false;
}

void KivCheckBox::update(Fields fields) {
  // Stored first, because showValue reads the new value from here.
  fields_ = std::move(fields);
  KivIconButton::update(iconFields(*this, fields_));
  showValue();
}
