/*
 * Checks the order in which the variables are asked and that the answer is kept, with
 * ScopedVariable restoring the environment afterwards.
 */
#include "pkg_core_ui/platform_util.h"

#include <gtest/gtest.h>

#include "scratch.h"

TEST(PlatformUtil, UsernameComesFromTheFirstVariableThatIsSet) {
  struct Case {
    std::optional<std::string> user, username, percent, expected;
  };
  const Case cases[] = {
      {"anna", "bert", "carla", "anna"},
      {std::nullopt, "bert", "carla", "bert"},
      {std::nullopt, std::nullopt, "carla", "carla"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"", "bert", std::nullopt, ""},
  };
  // In the last row USER is empty but set, so it wins over "bert".
  for (const Case& c : cases) {
    ScopedVariable user("USER", c.user);
    ScopedVariable username("USERNAME", c.username);
    ScopedVariable percent("%username%", c.percent);
    EXPECT_EQ(PlatformUtil::usernameFromEnvironment(), c.expected);
  }
}

TEST(PlatformUtil, UsernameIsWorkedOutOnce) {
  ScopedVariable user("USER", "first");
  // An earlier call in the process may have fixed the name already, so two answers are compared
  // instead of expecting "first".
  const std::optional<std::string> first = PlatformUtil::username();
  ScopedVariable changed("USER", "second");
  EXPECT_EQ(PlatformUtil::username(), first);
  EXPECT_FALSE(PlatformUtil::hostname().empty());
}
