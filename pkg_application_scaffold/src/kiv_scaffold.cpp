/*
 * Lays out a page as an app bar above a body and draws the divider between bar actions. A model
 * notification does not rebuild at once: it requests the next frame, whose callback runs the
 * rebuild. The model is held by reference and used again in the destructor, so it must outlive the
 * scaffold.
 */
#include "pkg_application_scaffold/kiv_scaffold.h"

#include "pkg_widgets/kiv_accessible_name.h"
#include "pkg_widgets/kiv_buttons.h"

KivButtonThemeExtension KivAppBar::actionButtonExtension() {
  KivButtonThemeExtension extension;
  extension.minWidth = 0;
  extension.minHeight = 0;
  extension.size = 15;
  extension.dense = true;
  extension.filledButtonShowsIcon = true;
  extension.iconButtonShowsIcon = true;
  return extension;
}

KivAppBar::KivAppBar(Gtk::Widget& title, const std::vector<Gtk::Widget*>& actions)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), actions_(Gtk::ORIENTATION_HORIZONTAL) {
  get_style_context()->add_class("kiv-app-bar");
  set_size_request(-1, kHeight);
  title.set_halign(Gtk::ALIGN_START);
  title.set_valign(Gtk::ALIGN_CENTER);
  title.set_margin_start(16);
  // The title takes all spare width, which keeps the actions at the far end.
  pack_start(title, true, true);
  for (Gtk::Widget* action : actions) {
    auto* holder = Gtk::make_managed<Gtk::Box>();
    kivOverrideButtonExtension(*holder, actionButtonExtension());
    holder->pack_start(*action, false, false);
    holder->set_valign(Gtk::ALIGN_CENTER);
    kivFollowAccessibleName(*holder, *action);
    actions_.pack_start(*holder, false, false);
  }
  // The actions are told by the bar's name.
  kivFollowAccessibleName(actions_, *this);
  actions_.set_margin_end(8);
  pack_end(actions_, false, false);
}

KivColor kivActionsDividerColor(const KivThemeData* theme) {
  const KivColor divider = theme != nullptr ? theme->dividerColor : KivColor(0x64BDBDBD);
  // The null test comes first, so isLight is never called without a theme.
  if (theme == nullptr || theme->isLight()) return divider;
  return ColorExtension::mostContrastingBlackOrWhite(divider);
}

KivAppBarActionsDivider::KivAppBarActionsDivider() {
  set_size_request(20, -1);
  get_style_context()->add_class("kiv-app-bar-divider");
}

KivColor KivAppBarActionsDivider::lineColor() const {
  return kivActionsDividerColor(kivAmbientTheme(*this));
}

bool KivAppBarActionsDivider::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const KivColor colour = lineColor();
  const double x = get_allocated_width() / 2.0;
  // Cairo expects channels from 0 to 1, hence the division by 255.
  context->set_source_rgba(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0,
                           colour.alpha() / 255.0);
  // At width 20 the line spans 9.5 to 10.5. The clamp stops heights under 20 from giving a
  // negative length.
  context->rectangle(x - 0.5, 10, 1, std::max(0, get_allocated_height() - 20));
  context->fill();
  return true;
}

KivScaffold::KivScaffold(KivScaffoldModel& model, KivAppBar& appBar, Gtk::Widget& body)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      model_(model),
      appBar_(appBar),
      body_(body),
      nextFrame_(*this, [this] { rebuild(); }) {
  get_style_context()->add_class("kiv-scaffold");
  listener_ = model_.addListener([this] { nextFrame_.request(); });
  rebuild();
}

KivScaffold::~KivScaffold() {
  // The listener captures this, so it must not stay registered after destruction.
  model_.removeListener(listener_);
}

void KivScaffold::rebuild() {
  ++builds_;
  // Later rebuilds find a parent already set and skip the packing.
  if (appBar_.get_parent() == nullptr) pack_start(appBar_, false, false);
  if (body_.get_parent() == nullptr) pack_start(body_, true, true);
  show_all();
}
