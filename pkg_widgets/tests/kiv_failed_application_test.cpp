/*
 * Checks how links are found in a failure message and whether the failure colours can be read.
 */
#include <gtest/gtest.h>

#include "pkg_themes/kiv_contrast.h"
#include "pkg_widgets/kiv_failed_application.h"

namespace {

TEST(KivFindLinks, FindsWebAndMailAddressesWithoutTheSentencesPunctuation) {
  // A link is its start, its length and its target. In the second case the link starts after the 4
  // characters of "Zie " and its 25 characters stop before the full stop.
  const struct {
    std::string text;
    std::vector<KivTextLink> links;
  } cases[] = {
      {"Installeer het hulpprogramma opnieuw", {}},
      {"Zie https://example.org/tools.", {{4, 25, "https://example.org/tools"}}},
      {"Zie https://example.org/a?b=c, of mail", {{4, 25, "https://example.org/a?b=c"}}},
      {"Mail helpdesk@example.org.", {{5, 20, "mailto:helpdesk@example.org"}}},
      {"(www.example.org)", {{1, 15, "https://www.example.org"}}},
      {"a http://x.nl en b@c.nl", {{2, 11, "http://x.nl"}, {17, 6, "mailto:b@c.nl"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(kivFindLinks(c.text), c.links) << c.text;
}

TEST(KivFailureColors, WhiteTextAndYellowLinksReadOnTheRedBox) {
  const KivFailureColors colours = kivFailureColors();
  EXPECT_EQ(colours.text, kKivWhite);
  EXPECT_EQ(colours.link, KivColor(0xFFFFEB3B));
  EXPECT_GE(kivContrastRatio(colours.text, colours.box), kKivTextContrast);
  EXPECT_GE(kivContrastRatio(colours.link, colours.box), kKivTextContrast);
  // The contrast checks alone would also pass on a black box.
  EXPECT_GT(colours.box.red(), 2 * colours.box.green()) << "still red";
}

}  // namespace
