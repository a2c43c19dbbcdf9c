#include <gtest/gtest.h>

#include "pkg_widgets/kiv_failed_application.h"

namespace {

TEST(KivFindLinks, FindsWebAndMailAddressesWithoutTheSentencesPunctuation) {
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

}  // namespace
