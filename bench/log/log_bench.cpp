// Appends lines through the log store's add action to a log shown in a
// window, as a long run does: a burst of lines per frame, each frame laid
// out and drawn. The main thread's processor time per line is taken over the
// thousand lines that follow the first thousand and over the last thousand
// of the 50,000; the cost of a line should not grow with the log.
// Usage: log_bench [lines]   (50,000 unless given; at least 2,000)
#include <gtkmm.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pkg_core/number_text.h"
#include "pkg_widgets/kiv_log_viewer.h"

namespace {

constexpr int kLinesPerFrame = 20;
constexpr int kMeasured = 1000;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Turns the main loop until the window has painted a frame after the
// viewer caught up with the store, and nothing more is pending.
void waitForFrame(KivLogViewer& viewer, const int& painted) {
  const int builds = viewer.builds();
  while (viewer.builds() == builds) g_main_context_iteration(nullptr, TRUE);
  const int frame = painted;
  while (painted == frame) g_main_context_iteration(nullptr, TRUE);
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("log_bench: no display (run it under xvfb-run -a)\n", stderr);
    return 2;
  }
  const int total = argc > 1 ? std::atoi(argv[1]) : 50000;
  if (total < 2 * kMeasured) {
    std::fputs("log_bench: give at least 2000 lines\n", stderr);
    return 2;
  }
  auto keep = Gtk::Application::create("org.ferrowin.bench.log");
  KivGlibTimers timers;
  KivLogViewerStore store(timers);
  KivLogViewer viewer(store, timers, {});
  Gtk::Window window;
  window.set_default_size(1240, 400);
  window.add(viewer);
  window.show_all();
  int painted = 0;
  g_signal_connect_swapped(gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj())), "after-paint",
                           G_CALLBACK(+[](int* count) { ++*count; }), &painted);
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);

  // Lines of a run: a shop, what was made for it, now and then a longer one.
  const auto lineOf = [](int n) {
    std::string text = "Winkel " + intToText(n) + ": stapel " + intToText(n % 37) + " klaar";
    if (n % 25 == 0) text += ", met een langere uitleg die over meer dan een regel loopt " + text;
    return KivLogInfo(n % 50 == 0 ? ErrorSeverity::warning : ErrorSeverity::info, text);
  };
  double early = 0;
  double late = 0;
  for (int added = 0; added < total; added += kLinesPerFrame) {
    const double start = threadSeconds();
    for (int i = 1; i <= kLinesPerFrame; ++i) store.actions.add.call(lineOf(added + i));
    waitForFrame(viewer, painted);
    const double spent = threadSeconds() - start;
    if (added >= kMeasured && added < 2 * kMeasured) early += spent;
    if (added >= total - kMeasured) late += spent;
  }
  // Microseconds to a tenth, the ratio to a hundredth.
  const double perLineEarly = std::round(early / kMeasured * 1e7) / 10;
  const double perLineLate = std::round(late / kMeasured * 1e7) / 10;
  const double ratio = std::round(perLineLate / perLineEarly * 100) / 100;
  const std::string report =
      "log: " + intToText(total) + " lines appended through the store, " +
      intToText(kLinesPerFrame) + " a frame, to a shown log without a line limit\n" +
      "per line at 1k lines: " + doubleToText(perLineEarly) + " us\n" + "per line at " +
      intToText(total / 1000) + "k lines: " + doubleToText(perLineLate) + " us\nratio " +
      intToText(total / 1000) + "k/1k: " + doubleToText(ratio) + " (target at most 1.5)\n";
  std::fputs(report.c_str(), stdout);
  return ratio <= 1.5 ? 0 : 1;
}
