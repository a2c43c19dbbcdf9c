#pragma once

#include <gtkmm/textbuffer.h>
#include <gtkmm/textview.h>

#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_rate_limit/kiv_timers.h"
#include "pkg_themes/kiv_color.h"
#include "pkg_widgets/kiv_log_viewer_store.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_scroll_container.h"

// The colour a log line's message is drawn in, by its severity.
KivColor kivLogSeverityColor(ErrorSeverity severity);
// The colour a line is drawn in on `background` (none: its own colour).
KivColor kivLogLegibleColor(KivColor colour, std::optional<KivColor> background);
// The colour of every line's time.
inline constexpr KivColor kKivLogTimeColor{0xFFDC3545};

// Shows the operator log: the store's lines, oldest first, each with its
// time and its message in the colour of its severity, as one read-only text.
// It follows the store's add and clear actions and, in the next frame,
// appends the lines that came in since the last frame (dropping the oldest
// beyond the line limit), so adding a line costs the same however long the
// log is. With a finite line limit it shows only the most recent lines and
// scrolls to the end 150 ms after the last line of a burst; when the limit
// goes back to infinity (a run has ended) it keeps the end in sight for the
// lines that still come, until the operator moves back through the log.
class KivLogViewer : public KivScrollContainer {
 public:
  struct Fields {
    int padding = 10;
    double lineLimit = std::numeric_limits<double>::infinity();
    // What the lines are shown on; when given, a line's colour that is not
    // legible on it is moved to the nearest one of its hue that is.
    std::optional<KivColor> background = std::nullopt;
  };
  KivLogViewer(KivLogViewerStore& store, KivTimers& timers, Fields fields);
  ~KivLogViewer() override;

  // Takes new fields (the runner's view switches the limit while a job runs).
  // The text is made anew only when they differ from the current ones.
  void update(Fields fields);

  // A line as shown: its time, its message and the message's colour and
  // weight, read back from the text.
  struct ShownLine {
    std::string time;
    std::string message;
    KivColor colour;
    bool bold = false;
  };
  std::vector<ShownLine> shownLines() const;
  Gtk::TextView& text() { return text_; }
  // The height `count` lines of the log take, with the padding above and
  // below them.
  int heightOfLines(int count);
  // How often the shown text was brought up to date with the store.
  int builds() const { return builds_; }

 private:
  void requestRefresh();
  void refresh();
  void rebuild();
  void append(const KivLogInfo& line);
  void dropOldest();
  void clearText();
  Glib::RefPtr<Gtk::TextTag> messageTag(KivColor colour, bool bold);
  void scheduleScrollToBottom();
  bool following() const;
  void followOperator();
  void toEnd();
  // The operator moved back through the log: it stops keeping the end in
  // sight.
  void leaveEnd();

  KivLogViewerStore& store_;
  KivTimers& timers_;
  Fields fields_;
  Gtk::TextView text_;
  Glib::RefPtr<Gtk::TextBuffer> buffer_;
  Glib::RefPtr<Gtk::TextTag> lineTag_;
  Glib::RefPtr<Gtk::TextTag> continuationTag_;
  Glib::RefPtr<Gtk::TextTag> timeTag_;
  // The number of text lines (paragraphs) of each shown log line, oldest
  // first.
  std::deque<int> paragraphs_;
  // The store's lines up to this index are shown (or dropped by the limit);
  // `lastShownId_` is the id of the one before it, so a cleared and refilled
  // store is noticed.
  std::size_t shownUpTo_ = 0;
  std::string lastShownId_;
  // After a run: new lines still bring the end into sight.
  bool followEnd_ = false;
  // The view was brought to the end and stays there as the text grows.
  bool pinned_ = false;
  std::vector<KivActionSubscription> subscriptions_;
  std::unique_ptr<KivTimer> scrollTimer_;
  KivNextFrame nextFrame_;
  int builds_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
