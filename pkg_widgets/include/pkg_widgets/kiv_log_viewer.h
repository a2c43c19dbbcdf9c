#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <limits>
#include <memory>
#include <optional>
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
// time and its message in the colour of its severity. It follows the store's
// add and clear actions and rebuilds in the next frame; with a finite line
// limit it shows only the most recent lines and scrolls to the end 150 ms
// after the last line of a burst.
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
  void update(Fields fields);

  // The rows on screen: each the time label and the message label.
  struct Row {
    Gtk::Label* time;
    Gtk::Label* message;
  };
  const std::vector<Row>& rows() const { return rows_; }
  int builds() const { return builds_; }

 private:
  void requestRebuild();
  void rebuild();
  void scheduleScrollToBottom();

  KivLogViewerStore& store_;
  KivTimers& timers_;
  Fields fields_;
  Gtk::Box lines_;
  std::vector<Row> rows_;
  std::vector<KivActionSubscription> subscriptions_;
  std::unique_ptr<KivTimer> scrollTimer_;
  KivNextFrame nextFrame_;
  int builds_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
