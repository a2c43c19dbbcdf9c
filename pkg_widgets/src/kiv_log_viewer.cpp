#include "pkg_widgets/kiv_log_viewer.h"

#include <glibmm/regex.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrollbar.h>
#include <pangomm/tabarray.h>

#include <cmath>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_widgets/kiv_buttons.h"

namespace {

constexpr int kTimeWidth = 170;
constexpr char kLogFont[] = "Liberation Mono 11px";

// The store's lines from `first` on, at most the last `limit` of them.
std::size_t firstWithin(std::size_t first, std::size_t size, double limit) {
  if (std::isnan(limit) || limit >= static_cast<double>(size - first)) return first;
  const std::size_t count = limit < 1 ? 0 : static_cast<std::size_t>(limit);
  return size - count;
}

// The line's message split at its line feeds: each part is a text line of
// its own, under the first one's message column.
std::vector<Glib::ustring> paragraphsOf(const std::string& message) {
  std::vector<Glib::ustring> parts = Glib::Regex::split_simple("\n", message);
  // The splitter gives no part at all for an empty message.
  if (parts.empty()) parts.emplace_back();
  return parts;
}

KivColor colourOf(const Gdk::RGBA& rgba) {
  const auto channel = [](double value) {
    return static_cast<std::uint32_t>(std::lround(value * 255)) & 0xFF;
  };
  return KivColor(channel(rgba.get_alpha()) << 24 | channel(rgba.get_red()) << 16 |
                  channel(rgba.get_green()) << 8 | channel(rgba.get_blue()));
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
      buffer_(Gtk::TextBuffer::create()),
      nextFrame_(*this, [this] { refresh(); }) {
  get_style_context()->add_class("kiv-log-viewer");
  get_accessible()->set_name("Log");
  text_.set_buffer(buffer_);
  text_.set_editable(false);
  text_.set_cursor_visible(false);
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.get_accessible()->set_name("Log");
  view().get_accessible()->set_name("Log");
  // The lines lie on the log's own background, as the rest of the page.
  auto css = Gtk::CssProvider::create();
  css->load_from_data("textview, textview text { background-color: transparent; }");
  text_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // The time fills a column of its own; the message starts at its tab stop
  // and its further lines wrap under it.
  Pango::TabArray tabs(1, true);
  tabs.set_tab(0, Pango::TAB_LEFT, kTimeWidth);
  text_.set_tabs(tabs);
  lineTag_ = buffer_->create_tag("line");
  lineTag_->property_font() = kLogFont;
  // A negative indent hangs: the first line starts at the margin, the
  // lines it wraps onto start under the message.
  lineTag_->property_indent() = -kTimeWidth;
  continuationTag_ = buffer_->create_tag("continuation");
  continuationTag_->property_font() = kLogFont;
  timeTag_ = buffer_->create_tag("time");
  timeTag_->property_foreground_rgba() = kivRgba(kKivLogTimeColor);
  setChild(text_);
  followOperator();
  // Once at the end it stays there while the text grows (lines come in, the
  // view lays out the lines it had only estimated).
  view().get_vadjustment()->signal_changed().connect([this] {
    if (pinned_) toEnd();
  });
  Logger::get("KivLogViewer").finest("KivLogViewer.initState()");
  subscriptions_.push_back(
      store_.actions.add.listen([this, alive = std::weak_ptr<bool>(alive_)](const KivLogInfo&) {
        if (alive.expired()) return;
        requestRefresh();
        if (following()) scheduleScrollToBottom();
      }));
  subscriptions_.push_back(store_.actions.clear.listen([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) requestRefresh();
  }));
  rebuild();
}

KivLogViewer::~KivLogViewer() {
  *alive_ = false;
  scrollTimer_.reset();
  for (const auto& subscription : subscriptions_) subscription.cancel();
}

void KivLogViewer::update(Fields fields) {
  if (fields.padding == fields_.padding && fields.lineLimit == fields_.lineLimit &&
      fields.background == fields_.background)
    return;
  const bool runEnded = std::isfinite(fields_.lineLimit) && !std::isfinite(fields.lineLimit);
  fields_ = fields;
  rebuild();
  if (runEnded) {
    followEnd_ = true;
    scheduleScrollToBottom();
  }
}

void KivLogViewer::requestRefresh() {
  // The text catches up in the next frame, once for any number of lines.
  nextFrame_.request();
}

void KivLogViewer::rebuild() {
  const int padding = fields_.padding;
  text_.set_left_margin(0);
  text_.set_right_margin(padding);
  text_.set_top_margin(padding);
  text_.set_bottom_margin(padding);
  lineTag_->property_left_margin() = padding;
  continuationTag_->property_left_margin() = padding + kTimeWidth;
  timeTag_->property_foreground_rgba() =
      kivRgba(kivLogLegibleColor(kKivLogTimeColor, fields_.background));
  clearText();
  refresh();
}

void KivLogViewer::refresh() {
  ++builds_;
  const std::vector<KivLogInfo>& lines = store_.lines();
  // A store cleared since the last frame (and perhaps filled again).
  if (shownUpTo_ > lines.size() || (shownUpTo_ > 0 && lines[shownUpTo_ - 1].id() != lastShownId_)) {
    clearText();
  }
  const std::size_t first = firstWithin(shownUpTo_, lines.size(), fields_.lineLimit);
  // More new lines than the limit holds: none of the shown ones stays.
  if (first != shownUpTo_) clearText();
  for (std::size_t i = first; i < lines.size(); ++i) append(lines[i]);
  shownUpTo_ = lines.size();
  if (shownUpTo_ > 0) lastShownId_ = lines[shownUpTo_ - 1].id();
  while (static_cast<double>(paragraphs_.size()) > fields_.lineLimit) dropOldest();
}

void KivLogViewer::append(const KivLogInfo& line) {
  const std::vector<Glib::ustring> parts = paragraphsOf(line.message());
  const auto message = messageTag(
      kivLogLegibleColor(kivLogSeverityColor(line.severity()), fields_.background), line.bold());
  auto at = buffer_->end();
  if (!paragraphs_.empty()) at = buffer_->insert_with_tag(at, "\n", lineTag_);
  at = buffer_->insert_with_tags(at, line.time(), {timeTag_, lineTag_});
  at = buffer_->insert_with_tags(at, "\t" + parts.front(), {message, lineTag_});
  for (std::size_t i = 1; i < parts.size(); ++i) {
    at = buffer_->insert_with_tag(at, "\n", lineTag_);
    at = buffer_->insert_with_tags(at, parts[i], {message, continuationTag_});
  }
  paragraphs_.push_back(static_cast<int>(parts.size()));
}

void KivLogViewer::dropOldest() {
  const int count = paragraphs_.front();
  paragraphs_.pop_front();
  if (paragraphs_.empty()) {
    buffer_->set_text("");
    return;
  }
  // The oldest line's paragraphs with the line feed that follows them.
  buffer_->erase(buffer_->begin(), buffer_->get_iter_at_line(count));
}

void KivLogViewer::clearText() {
  buffer_->set_text("");
  paragraphs_.clear();
  shownUpTo_ = 0;
  lastShownId_.clear();
}

Glib::RefPtr<Gtk::TextTag> KivLogViewer::messageTag(KivColor colour, bool bold) {
  const std::string name =
      "message " + intToText(static_cast<std::int64_t>(colour.argb)) + (bold ? " bold" : "");
  if (auto tag = buffer_->get_tag_table()->lookup(name)) return tag;
  auto tag = buffer_->create_tag(name);
  tag->property_foreground_rgba() = kivRgba(colour);
  tag->property_weight() = bold ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL;
  return tag;
}

std::vector<KivLogViewer::ShownLine> KivLogViewer::shownLines() const {
  std::vector<ShownLine> shown;
  int paragraph = 0;
  for (const int count : paragraphs_) {
    auto start = buffer_->get_iter_at_line(paragraph);
    auto end = buffer_->get_iter_at_line(paragraph + count - 1);
    if (!end.ends_line()) end.forward_to_line_end();
    const std::string text = buffer_->get_text(start, end);
    const std::size_t tab = text.find('\t');
    ShownLine line;
    line.time = text.substr(0, tab);
    line.message = tab == std::string::npos ? "" : text.substr(tab + 1);
    auto message = start;
    message.forward_chars(static_cast<int>(Glib::ustring(line.time).size()) + 1);
    for (const auto& tag : message.get_tags()) {
      if (tag == lineTag_ || tag == continuationTag_) continue;
      line.colour = colourOf(tag->property_foreground_rgba().get_value());
      line.bold = tag->property_weight() >= Pango::WEIGHT_BOLD;
    }
    shown.push_back(std::move(line));
    paragraph += count;
  }
  return shown;
}

int KivLogViewer::heightOfLines(int count) {
  const Pango::FontMetrics metrics =
      text_.get_pango_context()->get_metrics(Pango::FontDescription(kLogFont));
  const int line = (metrics.get_ascent() + metrics.get_descent() + PANGO_SCALE - 1) / PANGO_SCALE;
  return count * line + 2 * fields_.padding;
}

bool KivLogViewer::following() const {
  return std::isfinite(fields_.lineLimit) || followEnd_;
}

void KivLogViewer::scheduleScrollToBottom() {
  // A further line within the delay starts it again.
  scrollTimer_ = timers_.start(std::chrono::milliseconds(150), [this] {
    pinned_ = true;
    toEnd();
  });
}

void KivLogViewer::toEnd() {
  auto adjustment = view().get_vadjustment();
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  // The text view keeps what it drew before and moves it with a scroll; after
  // the text beneath was replaced that copy can be stale, so all is drawn anew.
  text_.queue_draw();
}

void KivLogViewer::leaveEnd() {
  followEnd_ = false;
  pinned_ = false;
}

void KivLogViewer::followOperator() {
  // The operator moving back through the log (wheel, scroll bar or keys)
  // ends keeping the end in sight; the view's own moves do not.
  view().signal_scroll_event().connect(
      [this](GdkEventScroll* event) {
        if (event->direction == GDK_SCROLL_UP ||
            (event->direction == GDK_SCROLL_SMOOTH && event->delta_y < 0)) {
          leaveEnd();
        }
        return false;
      },
      false);
  if (auto* bar = view().get_vscrollbar()) {
    bar->signal_button_press_event().connect(
        [this](GdkEventButton*) {
          leaveEnd();
          return false;
        },
        false);
  }
  text_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        switch (event->keyval) {
          case GDK_KEY_Up:
          case GDK_KEY_KP_Up:
          case GDK_KEY_Page_Up:
          case GDK_KEY_KP_Page_Up:
          case GDK_KEY_Home:
          case GDK_KEY_KP_Home:
            leaveEnd();
            break;
          default:
            break;
        }
        return false;
      },
      false);
}
