#include "pkg_widgets/kiv_log_viewer.h"

#include <glibmm/markup.h>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme_css.h"

namespace {

constexpr int kTimeWidth = 170;
constexpr char kLogFont[] = "Liberation Mono 11px";

Glib::ustring span(const std::string& text, KivColor colour, bool bold) {
  return "<span font_desc=\"" + Glib::ustring(kLogFont) + "\" foreground=\"" +
         kivCssColor(colour.withAlpha(255)) + "\" alpha=\"" +
         intToText(colour.alpha() * 100 / 255) + "%\" weight=\"" + (bold ? "bold" : "normal") +
         "\">" + Glib::Markup::escape_text(text) + "</span>";
}

}  // namespace

KivColor kivLogSeverityColor(ErrorSeverity severity) {
  switch (severity.index()) {
    case 0:
      return KivColor(0xFFFF0000);
    case 1:
      return KivColor(0xFFDC3545);
    case 2:
      return KivColor(0xFFFFC107);
    case 3:
      return KivColor(0xFF2196F3);
    case 4:
      return KivColor(0xFF198754);
    default:
      return KivColor(0xDD000000);
  }
}

KivColor kivLogLegibleColor(KivColor colour, std::optional<KivColor> background) {
  if (!background) return colour;
  return kivLegibleOn(kivComposite(colour, *background), {*background}, kKivTextContrast);
}

KivLogViewer::KivLogViewer(KivLogViewerStore& store, KivTimers& timers, Fields fields)
    : KivScrollContainer(timers),
      store_(store),
      timers_(timers),
      fields_(fields),
      lines_(Gtk::ORIENTATION_VERTICAL),
      nextFrame_(*this, [this] { rebuild(); }) {
  get_style_context()->add_class("kiv-log-viewer");
  get_accessible()->set_name("Log");
  setChild(lines_);
  Logger::get("KivLogViewer").finest("KivLogViewer.initState()");
  subscriptions_.push_back(
      store_.actions.add.listen([this, alive = std::weak_ptr<bool>(alive_)](const KivLogInfo&) {
        if (alive.expired()) return;
        requestRebuild();
        if (fields_.lineLimit != std::numeric_limits<double>::infinity()) scheduleScrollToBottom();
      }));
  subscriptions_.push_back(store_.actions.clear.listen([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) requestRebuild();
  }));
  rebuild();
}

KivLogViewer::~KivLogViewer() {
  *alive_ = false;
  scrollTimer_.reset();
  for (const auto& subscription : subscriptions_) subscription.cancel();
}

void KivLogViewer::update(Fields fields) {
  fields_ = fields;
  rebuild();
}

void KivLogViewer::requestRebuild() {
  // The rebuild runs in the next frame, once for any number of lines.
  nextFrame_.request();
}

void KivLogViewer::rebuild() {
  ++builds_;
  for (Gtk::Widget* child : lines_.get_children()) lines_.remove(*child);
  rows_.clear();
  lines_.set_margin_start(fields_.padding);
  lines_.set_margin_end(fields_.padding);
  lines_.set_margin_top(fields_.padding);
  lines_.set_margin_bottom(fields_.padding);
  for (const KivLogInfo& line : store_.fetchAll(fields_.lineLimit)) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    auto* time = Gtk::make_managed<Gtk::Label>();
    time->set_markup(
        span(line.time(), kivLogLegibleColor(kKivLogTimeColor, fields_.background), false));
    time->set_size_request(kTimeWidth, -1);
    time->set_xalign(0);
    time->set_valign(Gtk::ALIGN_START);
    auto* message = Gtk::make_managed<Gtk::Label>();
    message->set_markup(span(
        line.message(),
        kivLogLegibleColor(kivLogSeverityColor(line.severity()), fields_.background), line.bold()));
    message->set_line_wrap(true);
    message->set_xalign(0);
    message->set_valign(Gtk::ALIGN_START);
    message->set_selectable(true);
    row->pack_start(*time, false, false);
    row->pack_start(*message, true, true);
    lines_.pack_start(*row, false, false);
    rows_.push_back({time, message});
  }
  lines_.show_all();
}

void KivLogViewer::scheduleScrollToBottom() {
  // A further line within the delay starts it again.
  scrollTimer_ = timers_.start(std::chrono::milliseconds(150), [this] { doScrollToBottom(); });
}
