/*
 * Checks the name tables of the enumerations and the lookups built on them. Two template helpers
 * walk the members of an enumeration, one collecting its names and the other sending each name
 * back through the lookup. A third helper turns an expected exception into its message, so that
 * failures can be compared as text. The tables are matched to members by position, so the tests
 * cover order as well as spelling.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_pdflib_enums/block_property_enums.h"
#include "pkg_pdflib_enums/token_field_enums.h"
#include "pkg_pdflib_enums/token_type.h"

namespace {

template <NamedEnum E>
std::vector<std::string> namesOf() {
  std::vector<std::string> names;
  for (E value : enumValues<E>()) names.emplace_back(enumName(value));
  return names;
}

// A name used twice fails here, because one lookup cannot return both members. Two swapped names
// would still pass, so the order is checked separately against written-out lists.
template <NamedEnum E>
void expectRoundTripByName() {
  for (E value : enumValues<E>()) {
    EXPECT_EQ(enumByName<E>(enumName(value)), value);
    EXPECT_EQ(enumText(value),
              std::string(EnumNames<E>::type) + "." + std::string(enumName(value)));
  }
}

// Only std::invalid_argument is caught; another exception type reaches the test framework and
// fails the test. The closing text stands for a call that did not throw, so a comparison with a
// real message fails visibly.
std::string messageOf(auto&& call) {
  try {
    call();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "<no failure>";
}

TEST(EnumNamesTest, MembersInOrderWithTheirNames) {
  using V = std::vector<std::string>;
  // The member is spelled auto_ because auto is a C++ keyword; its name carries no underscore.
  EXPECT_EQ(namesOf<AdjustMethod>(),
            (V{"auto", "clip", "nofit", "shrink", "split", "spread", "undefined"}));
  EXPECT_EQ(namesOf<BlockSubType>(), (V{"Text", "Image", "PDF", "undefined"}));
  EXPECT_EQ(namesOf<ColorSpace>(),
            (V{"gray", "rgb", "cmyk", "DeviceGray", "DeviceCMYK", "Separation", "undefined"}));
  EXPECT_EQ(namesOf<LastLineDistance>(),
            (V{"leading", "ascender", "capheight", "xheight", "percentage", "descender"}));
  EXPECT_EQ(namesOf<TextRendering>(),
            (V{"fill", "stroke", "fillstroke", "invisible", "filltextandclip", "stroketextandclip",
               "fillandstroketextandclip", "clip", "undefined"}));
  EXPECT_EQ(namesOf<LineCap>(), (V{"butt", "round", "projecting"}));
  EXPECT_EQ(namesOf<LineJoin>(), (V{"miter", "round", "bevel"}));
  EXPECT_EQ(namesOf<PageOrientation>(), (V{"portrait", "landscape", "unknown"}));
  EXPECT_EQ(enumCount<AnnotationType>(), 19u);
  EXPECT_EQ(enumName(AnnotationType::ThreeD), "ThreeD");
  EXPECT_EQ(enumCount<TokenType>(), 55u);
  // Indexes count from 0, so Page is the 27th member. Adding or removing a member before it
  // changes this number.
  EXPECT_EQ(enumIndex(TokenType::Page), 26u);
  EXPECT_EQ(enumName(TokenType::CDATA), "CDATA");
  EXPECT_EQ(enumIndex(ErrorPolicy::throwException), 1u);
  // The option text differs from the member name, which is "throwException".
  EXPECT_EQ(errorPolicyOptionText(ErrorPolicy::throwException), "exception");
}

TEST(EnumNamesTest, TextFormAndExactNameLookUpForEveryEnumeration) {
  expectRoundTripByName<AdjustMethod>();
  expectRoundTripByName<Alignment>();
  expectRoundTripByName<BlockSubType>();
  expectRoundTripByName<BoxUseType>();
  expectRoundTripByName<ColorSpace>();
  expectRoundTripByName<FirstLineDistance>();
  expectRoundTripByName<FitMethod>();
  expectRoundTripByName<FitOrientation>();
  expectRoundTripByName<FitPosition>();
  expectRoundTripByName<FontStyle>();
  expectRoundTripByName<HorTabMethod>();
  expectRoundTripByName<HorizontalFitPosition>();
  expectRoundTripByName<LastAlignment>();
  expectRoundTripByName<LastLineDistance>();
  expectRoundTripByName<OptionType>();
  expectRoundTripByName<PageOrientation>();
  expectRoundTripByName<StampDirection>();
  expectRoundTripByName<TabAlignment>();
  expectRoundTripByName<TextRendering>();
  expectRoundTripByName<VerticalFitPosition>();
  expectRoundTripByName<AnnotationType>();
  expectRoundTripByName<LineCap>();
  expectRoundTripByName<LineJoin>();
  expectRoundTripByName<ErrorPolicy>();
  expectRoundTripByName<TokenType>();
  EXPECT_EQ(enumText(AdjustMethod::auto_), "AdjustMethod.auto");
  EXPECT_EQ(enumText(PageOrientation::unknown), "PageOrientation.unknown");
  EXPECT_EQ(enumText(TokenType::Page), "TokenType.Page");
}

TEST(EnumNamesTest, LookUpByNameIsExactAndFailsWithTheArgumentMessage) {
  // Only "north" would match the first member: case, spaces and the empty text are not forgiven.
  for (const char* text : {"North", "NORTH", "", " north", "3D"}) {
    EXPECT_NE(
        messageOf([&] { enumByName<FitOrientation>(text); }).find("No enum value with that name"),
        std::string::npos)
        << text;
  }
  EXPECT_EQ(enumByName<BlockSubType>("PDF"), BlockSubType::PDF);
  // The try form reports a miss with an empty result instead of an exception.
  EXPECT_FALSE(tryEnumByName<BlockSubType>("pdf"));
  EXPECT_FALSE(tryEnumByName<TokenType>("Cdata"));
}

TEST(EnumNamesTest, JsonTextOfNoMemberListsTheMembersInOrder) {
  EXPECT_EQ(messageOf([] { enumFromJsonText<PageOrientation>("Portrait"); }),
            "`Portrait` is not one of the supported values: portrait, landscape, unknown");
  // The first 50 characters end at the C of Circle, enough to show the start of the list without
  // writing out all 19 names.
  EXPECT_EQ(messageOf([] { enumFromJsonText<AnnotationType>("3D"); }).substr(0, 50),
            "`3D` is not one of the supported values: ThreeD, C");
  // The undefined member is an ordinary member, so its name is accepted in JSON.
  EXPECT_EQ(enumFromJsonText<FitOrientation>("undefined"), FitOrientation::undefined);
}

TEST(EnumNamesTest, FitPositionJoinsHorizontalAndVertical) {
  struct Case {
    HorizontalFitPosition horizontal;
    VerticalFitPosition vertical;
    FitPosition expected;
  };
  using H = HorizontalFitPosition;
  using Vt = VerticalFitPosition;
  // The last two cases put other on one side each, since either side alone must make the result
  // other.
  for (const Case& c :
       {Case{H::left, Vt::bottom, FitPosition::left_bottom},
        Case{H::center, Vt::middle, FitPosition::center_middle},
        Case{H::right, Vt::top, FitPosition::right_top},
        Case{H::left, Vt::top, FitPosition::left_top}, Case{H::other, Vt::top, FitPosition::other},
        Case{H::center, Vt::other, FitPosition::other}}) {
    EXPECT_EQ(fitPositionOf(c.horizontal, c.vertical), c.expected)
        << enumText(c.horizontal) << " " << enumText(c.vertical);
  }
}

}  // namespace
