/*
 * Checks the text parsers for versions, version constraints and URI references through tables of
 * accepted and refused texts. Versions and constraints report a bad text by throwing
 * std::invalid_argument, while UriReference::parse answers an empty optional. The constraint tests
 * depend on version parsing, so a fault there can fail both groups.
 */
#include "pkg_manifest/semantic_version.h"
#include "pkg_manifest/uri_reference.h"
#include "pkg_manifest/version_constraint.h"

#include <gtest/gtest.h>

namespace {

TEST(SemanticVersionTest, OrdersByPrecedence) {
  // Each version is lower than the next.
  const char* ascending[] = {"0.9.9",      "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta",
                             "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",
                             "1.0.0",      "1.0.1",        "1.2.0",         "2.0.0"};
  // Comparing neighbours is enough because precedence is transitive. Numeric parts compare as
  // numbers, so beta.2 is below beta.11, and a number ranks below a word, so alpha.1 is below
  // alpha.beta.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    const auto lower = SemanticVersion::parse(ascending[i]);
    const auto higher = SemanticVersion::parse(ascending[i + 1]);
    EXPECT_LT(lower, higher) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(higher, lower);
  }
}

TEST(SemanticVersionTest, BuildMetadataTakesNoPartInPrecedenceButInEquality) {
  const auto plain = SemanticVersion::parse("1.4.2");
  const auto built = SemanticVersion::parse("1.4.2+build.7");
  // Equal rank is not equality: a caller asking whether two versions rank the same needs
  // comparePrecedence, since == also looks at the build part.
  EXPECT_EQ(plain.comparePrecedence(built), 0);
  EXPECT_FALSE(plain == built);
  EXPECT_EQ(built.toString(), "1.4.2+build.7");
  EXPECT_EQ(SemanticVersion::parse("2.0.0-beta.1+exp.sha.5114f85").toString(),
            "2.0.0-beta.1+exp.sha.5114f85");
}

TEST(SemanticVersionTest, RefusesWhatIsNoVersion) {
  for (const char* text : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0+", "v1.0.0",
                           "1.0.0-a..b", " 1.0.0"}) {
    EXPECT_THROW(SemanticVersion::parse(text), std::invalid_argument) << text;
  }
}

// The text is what toString must give back. A null refused version means that there is none to
// try, as any allows every version.
struct ConstraintCase {
  const char* constraint;
  const char* text;
  const char* allowed;
  const char* refused;
};

TEST(VersionConstraintTest, ParsesAllowsAndWritesBack) {
  // A caret allows versions below the next major number, or below the next minor one while the
  // major is 0: ^1.2.3 ends before 2.0.0 and ^0.2.3 before 0.3.0.
  const ConstraintCase cases[] = {
      {"any", "any", "99.0.0", nullptr},
      {"1.2.3", "1.2.3", "1.2.3", "1.2.4"},
      {"^1.2.3", "^1.2.3", "1.9.0", "2.0.0"},
      {"^0.2.3", "^0.2.3", "0.2.9", "0.3.0"},
      {">=1.0.0 <2.0.0", ">=1.0.0 <2.0.0", "1.5.0", "2.0.0"},
      {">1.0.0", ">1.0.0", "1.0.1", "1.0.0"},
      {"<=3.0.0", "<=3.0.0", "3.0.0", "3.0.1"},
      {">=2.19.0 <4.0.0", ">=2.19.0 <4.0.0", "3.4.0", "2.18.9"},
  };
  for (const auto& c : cases) {
    const auto constraint = VersionConstraint::parse(c.constraint);
    EXPECT_EQ(constraint.toString(), c.text);
    EXPECT_TRUE(constraint.allows(SemanticVersion::parse(c.allowed))) << c.constraint;
    if (c.refused) {
      EXPECT_FALSE(constraint.allows(SemanticVersion::parse(c.refused))) << c.constraint;
    }
  }
  // Two exact versions, or two lower ends, do not combine into one constraint.
  for (const char* bad : {"", "^", "1.0", ">=x", "=>1.0.0", "1.0.0 2.0.0", ">=1.0.0 >=2.0.0"}) {
    EXPECT_THROW(VersionConstraint::parse(bad), std::invalid_argument) << bad;
  }
}

TEST(UriReferenceTest, AcceptsReferencesAndRefusesMalformedOnes) {
  // The empty text is a valid relative reference, so callers that need an address must check for
  // it themselves.
  for (const char* good :
       {"", "https://pub.example.com", "https://host:8080/a/b?q=1#f", "../relative/path",
        "file:///tmp/x", "mailto:a@b.c", "http://[::1]/", "a%20b"}) {
    EXPECT_TRUE(UriReference::parse(good).has_value()) << good;
  }
  for (const char* bad : {"http://host:port/", "a b", "%zz", "100%", "http://[::1/", "1http://x",
                          "foo bar:baz", "git@host.example:repo.git"}) {
    EXPECT_FALSE(UriReference::parse(bad).has_value()) << bad;
  }
}

}  // namespace
