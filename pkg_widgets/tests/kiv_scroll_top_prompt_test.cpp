/*
 * Feeds scroll positions to the prompt's rule without any window and checks when it shows, so the
 * thresholds can be tested exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pkg_widgets/kiv_scroll_container.h"

namespace {

TEST(KivScrollTopPrompt, ShowsOnAWayBackFromFarDownAndHidesNearTheTopOrGoingDown) {
  const struct {
    const char* what;
    std::vector<double> positions;
    bool shown;
  } cases[] = {
      {"scrolling down never shows it", {300, 900, 1500}, false},
      {"back up by more than 200 far from the top", {1500, 1290}, true},
      {"back up by exactly 200 is not enough", {1500, 1300}, false},
      {"back up in small steps adds up", {1500, 1400, 1300, 1250}, true},
      {"back up but ending within 500 of the top", {700, 450}, false},
      {"shown, then down by more than 200", {1500, 1200, 1300, 1450}, false},
      {"shown, then down by 200 or less", {1500, 1200, 1300, 1400}, true},
      {"shown, then close to the top", {1500, 1200, 150}, false},
  };
  for (const auto& c : cases) {
    KivScrollTopPrompt prompt;
    // The turning point counts, not the previous position: 1500, 1400, 1300, 1250 is 250 up in
    // total. After 1200, going down to 1450 is 250 and hides it; 1400 is exactly 200 and does not.
    for (double position : c.positions) prompt.scrolledTo(position);
    EXPECT_EQ(prompt.shown(), c.shown) << c.what;
  }
  KivScrollTopPrompt prompt;
  prompt.scrolledTo(1500);
  prompt.scrolledTo(1200);
  prompt.hide(1200);
  // Only 100 above the point of hiding, though 400 above the old 1500.
  EXPECT_FALSE(prompt.scrolledTo(1100)) << "counting starts afresh after hiding";
}

}  // namespace
