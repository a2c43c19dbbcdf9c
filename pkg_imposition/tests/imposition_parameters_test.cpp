/*
 * Pins down how a loosely typed settings map is checked and read. Most tests take a complete map,
 * replace one entry, pass it through fromMap and compare a getter's result or the failure text.
 * Some failures arise while the map is checked and others only when a getter reads the value, so
 * the place of the getter call in a test matters. The last test covers the array helpers for
 * repeating and summing gaps on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imposition_test_settings.h"
#include "pkg_imposition/array_mixin.h"
#include "pkg_imposition/imposition_parameters.h"

namespace {

using imposition_test::failureOf;
using Map = ImpositionParameters::Map;
using Numbers = std::vector<double>;

// Every required key, none of the optional ones; page 210 x 148 landscape.
Map requiredSettings() {
  // The empty file-spec and the absent name are deliberate inputs: fromMap fills both from the
  // page, here as 210x148.
  return Map::parse(R"({
    "file-spec": "", "output-device": "nexpress",
    "sheet-width": 210, "sheet-height": 297, "sheet-position": "portrait",
    "page-width": 210, "page-height": 148, "page-position": "landscape",
    "imposition-type": "single_sided", "horizontal-anchor": "center",
    "vertical-anchor": "center", "fitbox-orientation": "north", "fitbox-rotation": 0,
    "fitbox-facing": "head_to_foot", "flow-start": "top_left",
    "flow-direction": "horizontal", "bleed": 0, "rows": 2, "columns": 1,
    "horizontal-interspace": "[0.0]", "vertical-interspace": "[0.0]",
    "cropmarks-add": false, "cropmarks-length": 5, "cropmarks-width": 0.2,
    "sluglines-add": false, "sluglines-location": "", "proper-pageboxes": false
  })");
}

// Changes a private copy of the required settings, so tests don't affect each other. The result
// has already passed fromMap, which means a failure there is thrown from this helper and not from
// the getter called on its result.
ImpositionParameters withEntry(const std::string& key, const Map& value) {
  Map map = requiredSettings();
  map[key] = value;
  return ImpositionParameters::fromMap(map);
}

TEST(ImpositionParametersTest, RequiredKeysPassAndNameAndFileSpecComeFromThePage) {
  const ImpositionParameters parameters = ImpositionParameters::fromMap(requiredSettings());
  EXPECT_EQ(parameters.getName(), "210x148");
  EXPECT_EQ(parameters.getFileSpec(), "template_210x148.pdf");
  EXPECT_EQ(parameters.getFileName(), "210x148");
  EXPECT_EQ(parameters.toString(), "ImpositionParameters(name=210x148, page=210x148)");
  // A copy of a parameters object is checked again and keeps every entry.
  const ImpositionParameters copy = ImpositionParameters::fromMap(parameters);
  // Compares whole entries, so the name and file spec filled in the first time must survive the
  // second pass unchanged.
  EXPECT_EQ(copy.entries(), parameters.entries());
}

TEST(ImpositionParametersTest, MissingRequiredKeysAreListedInKeyOrder) {
  Map map = requiredSettings();
  map.erase("rows");
  map.erase("output-device");
  // The keys were erased in the opposite order, which shows that the report follows the fixed key
  // order. A newline and two spaces follow each key, the last one included.
  EXPECT_EQ(failureOf([&] { ImpositionParameters::fromMap(map); }),
            "exception: Missing keys:\n  \"output-device\"\n  \"rows\"\n  ");
  // Neither name nor file-spec is listed even for an empty map, since both can be derived from the
  // page.
  EXPECT_EQ(failureOf([] { ImpositionParameters::fromMap(Map::object()); }),
            "exception: Missing keys:\n  \"output-device\"\n  \"sheet-width\"\n  "
            "\"sheet-height\"\n  \"sheet-position\"\n  \"page-width\"\n  \"page-height\"\n  "
            "\"page-position\"\n  \"imposition-type\"\n  \"horizontal-anchor\"\n  "
            "\"vertical-anchor\"\n  \"fitbox-orientation\"\n  \"fitbox-rotation\"\n  "
            "\"fitbox-facing\"\n  \"flow-start\"\n  \"flow-direction\"\n  \"bleed\"\n  "
            "\"rows\"\n  \"columns\"\n  \"horizontal-interspace\"\n  "
            "\"vertical-interspace\"\n  \"cropmarks-add\"\n  \"cropmarks-length\"\n  "
            "\"cropmarks-width\"\n  \"sluglines-add\"\n  \"sluglines-location\"\n  "
            "\"proper-pageboxes\"\n  ");
  // The page is read before keys are counted: a bad position fails first.
  map["page-position"] = "square";
  // This map still lacks rows and output-device, yet the position is what gets reported.
  EXPECT_EQ(failureOf([&] { ImpositionParameters::fromMap(map); }),
            "invalid argument: Invalid argument (name): No enum value with that name: \"square\"");
}

TEST(ImpositionParametersTest, RectanglesFollowTheirPosition) {
  // Width, height and position are Map values so that one table can mix numbers, texts and null.
  struct Case {
    Map width, height, position;
    MmRect page;
  };
  // Portrait puts the shorter side first and landscape the longer, whichever way they were given:
  // 210 and 148 in portrait give 148, 210. Sides are ordered before negatives become 0, so -20 and
  // 148 in landscape give 148, 0. Padded number texts are read, an empty position acts as
  // portrait, and unreadable or null lengths count as 0.
  const Case cases[] = {
      {210, 148, "portrait", {0, 0, 148, 210}},  {210, 148, "landscape", {0, 0, 210, 148}},
      {148, 210, "landscape", {0, 0, 210, 148}}, {200, 200, "portrait", {0, 0, 200, 200}},
      {200, 200, "landscape", {0, 0, 200, 200}}, {-20, 148, "landscape", {0, 0, 148, 0}},
      {"210", " 148 ", "", {0, 0, 148, 210}},    {"wide", nullptr, "portrait", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Map map = requiredSettings();
    map["page-width"] = c.width;
    map["page-height"] = c.height;
    map["page-position"] = c.position;
    EXPECT_EQ(ImpositionParameters::fromMap(map).getPage(), c.page) << c.width << c.height;
  }
  // The sheet follows the same rule: -210 is the shorter side in portrait and becomes 0, while 297
  // stays.
  EXPECT_EQ(withEntry("sheet-width", -210).getSheet(), (MmRect{0, 0, 0, 297}));
}

TEST(ImpositionParametersTest, NumbersIntegersAndFlagsReadTheValuesText) {
  // Counts are parsed from the value's text as whole numbers. The decimal point makes "2.0"
  // unreadable, giving 0, and the number 2.0 fares the same because its text is also "2.0".
  EXPECT_EQ(withEntry("rows", "2.0").getRowCount(), 0);
  EXPECT_EQ(withEntry("rows", 2.0).getRowCount(), 0);
  EXPECT_EQ(withEntry("rows", " 3 ").getRowCount(), 3);
  EXPECT_EQ(withEntry("columns", 4).getColumnCount(), 4);
  EXPECT_EQ(withEntry("bleed", "3").getBleed(), 3);
  // Text that is no number reads as 0 here, without a failure.
  EXPECT_EQ(withEntry("bleed", "three").getBleed(), 0);
  // Points are millimetres times 72 / 25.4, so 3 mm gives about 8.504.
  EXPECT_DOUBLE_EQ(withEntry("bleed", 3).getBleed(Unit::pt), 8.503937007874017);
  // Null has replaced the map's own 5, so this 5 is the getter's default. The empty text in the
  // next check falls back to 0.2 in the same way.
  EXPECT_EQ(withEntry("cropmarks-length", nullptr).getCropmarkLength(), 5);
  EXPECT_EQ(withEntry("cropmarks-width", "").getCropmarkWidth(), 0.2);
  EXPECT_EQ(withEntry("fitbox-rotation", "90").getFitBoxRotation(), 90);
  // Flags accept more than booleans: "ja" and 1 count as true, "no" as false.
  EXPECT_TRUE(withEntry("cropmarks-add", "ja").getUseCropmarks());
  EXPECT_TRUE(withEntry("sluglines-add", 1).getUseSlugLines());
  EXPECT_FALSE(withEntry("proper-pageboxes", "no").getUseProperPageBoxes());
  // The optional keys read their defaults when absent.
  const ImpositionParameters parameters = ImpositionParameters::fromMap(requiredSettings());
  EXPECT_EQ(parameters.getOffsetX(), 0);
  EXPECT_EQ(parameters.getOffsetY(), 0);
  EXPECT_EQ(parameters.getHorizontalLines(), Numbers{});
  // Offsets are also accepted as text, the form in which the builder stores them.
  EXPECT_EQ(withEntry("offset-x", "5.0").getOffsetX(), 5);
}

TEST(ImpositionParametersTest, InterspacesAreCompletedToTheGaps) {
  struct Case {
    std::int64_t cells;
    std::string text;
    Numbers gaps;
  };
  // A line of n cells has n - 1 gaps, and a short list is repeated from its start to fill them: 4
  // cells with 3 and 5 give 3, 5, 3. A longer list is kept whole, and an empty one stays empty.
  // With one cell or none the result is a single 0, whatever the list says. Brackets are optional,
  // semicolons also separate, and empty pieces are skipped.
  const Case cases[] = {
      {4, "[3.0]", {3, 3, 3}},
      {4, "[3.0, 5.0]", {3, 5, 3}},
      {4, "[1.0, 2.0, 3.0, 4.0, 5.0]", {1, 2, 3, 4, 5}},
      {4, "3;5", {3, 5, 3}},
      {4, " [ 3.0 ,, 5.0 ] ", {3, 5, 3}},
      {4, "", {}},
      {1, "[4.0, 6.0]", {0}},
      {0, "[4.0]", {0}},
  };
  for (const Case& c : cases) {
    Map map = requiredSettings();
    // Both counts get the same value so that one expected list serves the horizontal and the
    // vertical getter.
    map["columns"] = c.cells;
    map["rows"] = c.cells;
    map["horizontal-interspace"] = c.text;
    map["vertical-interspace"] = c.text;
    const ImpositionParameters parameters = ImpositionParameters::fromMap(map);
    EXPECT_EQ(parameters.getHorizontalInterspace(), c.gaps) << c.cells << " " << c.text;
    EXPECT_EQ(parameters.getVerticalInterspace(), c.gaps) << c.cells << " " << c.text;
  }
}

TEST(ImpositionParametersTest, CropMarkLinesAreTheListedOffsets) {
  struct Case {
    Map value;
    Numbers lines;
  };
  // Unlike interspaces, lines are never repeated to fit a count, and a real JSON array is accepted
  // beside the text form. Null and empty text both mean no lines.
  const Case cases[] = {
      {"[10.0, 20.0]", {10, 20}},
      {"", {}},
      {"[]", {}},
      {nullptr, {}},
      {"7", {7}},
      {Map::array({10.0, 20.5}), {10, 20.5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withEntry("vertical-lines", c.value).getVerticalLines(), c.lines) << c.value;
    EXPECT_EQ(withEntry("horizontal-lines", c.value).getHorizontalLines(), c.lines) << c.value;
  }
}

TEST(ImpositionParametersTest, SlugLineLocationsArePiecesBetweenHyphens) {
  using Anchors = std::vector<Anchor>;
  EXPECT_EQ(withEntry("sluglines-location", "top-bottom").getSlugLinesLocations(),
            (Anchors{Anchor::top, Anchor::bottom}));
  // A blank piece between hyphens is dropped, not looked up as an anchor.
  EXPECT_EQ(withEntry("sluglines-location", "top- -bottom").getSlugLinesLocations(),
            (Anchors{Anchor::top, Anchor::bottom}));
  // Blanks around the whole text are trimmed before it is split.
  EXPECT_EQ(withEntry("sluglines-location", " left-center-right ").getSlugLinesLocations(),
            (Anchors{Anchor::left, Anchor::center, Anchor::right}));
  EXPECT_EQ(withEntry("sluglines-location", "").getSlugLinesLocations(), Anchors{});
  // Blanks inside the text stay with their piece, so "top " is looked up with its trailing space
  // and matches no anchor. Construction succeeds; the failure comes with the first read.
  const ImpositionParameters spaced = withEntry("sluglines-location", "top -bottom");
  EXPECT_EQ(failureOf([&] { spaced.getSlugLinesLocations(); }),
            "invalid argument: Invalid argument (name): No enum value with that name: \"top \"");
  // A failed read is not remembered as a partial list.
  EXPECT_EQ(failureOf([&] { spaced.getSlugLinesLocations(); }),
            "invalid argument: Invalid argument (name): No enum value with that name: \"top \"");
  // Once read, the locations are kept.
  ImpositionParameters parameters = withEntry("sluglines-location", "left");
  EXPECT_EQ(parameters.getSlugLinesLocations(), Anchors{Anchor::left});
  // The entry changes after the first read, but the getter still returns the list it kept. Code
  // that needs the new value must set it before reading.
  parameters.set("sluglines-location", "right");
  EXPECT_EQ(parameters.getSlugLinesLocations(), Anchors{Anchor::left});
}

TEST(ImpositionParametersTest, EnumerationSettingsAndTheirFailures) {
  // Hyphens and underscores are interchangeable in enumeration names, so "top-left" finds
  // top_left.
  EXPECT_EQ(withEntry("flow-start", "top-left").getPageflowStart(), FlowStart::top_left);
  EXPECT_EQ(withEntry("flow-start", "bottom_right").getPageflowStart(), FlowStart::bottom_right);
  EXPECT_EQ(withEntry("fitbox-facing", "side-by-side").getFitBoxFacing(), Facing::side_by_side);
  EXPECT_EQ(withEntry("imposition-type", "double-sided").getImpositionType(),
            ImpositionType::double_sided);
  EXPECT_EQ(withEntry("fitbox-orientation", "east").getFitBoxOrientation(), Orientate::east);
  const std::string noMember =
      "invalid argument: Invalid argument (name): No enum value with "
      "that name: ";
  // Names are case-sensitive; the capital V is enough to miss vertical.
  EXPECT_EQ(failureOf([] { withEntry("flow-direction", "Vertical").getPageflowDirection(); }),
            noMember + "\"Vertical\"");
  EXPECT_EQ(failureOf([] { withEntry("vertical-anchor", nullptr).getVerticalAnchor(); }),
            noMember + "\"\"");
  Map map = requiredSettings();
  map.erase("horizontal-anchor");
  // Filling a default-constructed object through addAll skips fromMap's check for missing keys.
  // The absent key thus reaches the getter, which treats it like null and looks up an empty name.
  ImpositionParameters unchecked;
  unchecked.addAll(map);
  EXPECT_EQ(failureOf([&] { unchecked.getHorizontalAnchor(); }), noMember + "\"\"");
}

TEST(ImpositionParametersTest, ValuesOfTheWrongKindFail) {
  EXPECT_EQ(failureOf([] { withEntry("horizontal-anchor", 1).getHorizontalAnchor(); }),
            "invalid argument: The imposition setting \"horizontal-anchor\" must be a text, not 1");
  EXPECT_EQ(failureOf([] { withEntry("name", 12.5).getName(); }),
            "invalid argument: The imposition setting \"name\" must be a text, not 12.5");
  // Building accepts an array here; the next check shows that the getter is what rejects it.
  EXPECT_EQ(failureOf([] { withEntry("horizontal-interspace", Map::array({4.0})); }),
            "<no failure>");
  EXPECT_EQ(
      failureOf(
          [] { withEntry("horizontal-interspace", Map::array({4.0})).getHorizontalInterspace(); }),
      "invalid argument: The imposition setting \"horizontal-interspace\" must be a text, not "
      "[4.0]");
  // A bad number inside a list fails, whereas a bad single number such as bleed "three" reads as
  // 0.
  EXPECT_EQ(failureOf([] { withEntry("vertical-interspace", "[4.0, x]").getVerticalInterspace(); }),
            "invalid argument: Invalid double: x");
  // No getter is called: fromMap itself rejects a file spec that is not a text.
  EXPECT_EQ(failureOf([] { withEntry("file-spec", true); }),
            "invalid argument: The imposition setting \"file-spec\" must be a text, not true");
  EXPECT_EQ(failureOf([] { ImpositionParameters::fromMap(Map::array({1})); }),
            "invalid argument: Imposition settings must be a map");
}

TEST(ImpositionParametersTest, FileNameComesFromTheFileSpecWithoutAName) {
  ImpositionParameters parameters;
  parameters.set("file-spec", "/jobs/flyer/template_148x210.pdf");
  EXPECT_EQ(parameters.getFileName(), "template_148x210.pdf");
  // A null name still counts as present, so the file name becomes empty and does not fall back to
  // the file spec.
  parameters.set("name", nullptr);
  EXPECT_EQ(parameters.getFileName(), "");
}

TEST(ArrayMixinTest, CompleteArrayAndSum) {
  using ArrayMixin::completeArray;
  // The second argument is the wanted length. For 0 the result is a single 0, not an empty list,
  // but an empty input stays empty even when 3 are wanted.
  EXPECT_EQ(completeArray({3, 5}, 0), Numbers{0});
  EXPECT_EQ(completeArray({}, 3), Numbers{});
  EXPECT_EQ(completeArray({3, 5, 7}, 2), (Numbers{3, 5, 7}));
  EXPECT_EQ(completeArray({4}, 3), (Numbers{4, 4, 4}));
  EXPECT_EQ(completeArray({3, 5}, 5), (Numbers{3, 5, 3, 5, 3}));
  const Numbers values{1, 2, 4, 8};
  struct Range {
    std::int64_t start, end;
    double sum;
  };
  // The end is exclusive: 1 to 3 adds 2 + 4 = 6. Bounds outside the list are cut to it, so -3 to 2
  // gives 1 + 2 and 2 to 9 gives 4 + 8, and a start at or past the end gives 0.
  const Range ranges[] = {{0, 2, 3}, {1, 3, 6}, {2, 1, 0}, {-3, 2, 3}, {2, 9, 12}, {6, 2, 0}};
  EXPECT_EQ(ArrayMixin::sum(values), 15);
  for (const Range& r : ranges) {
    EXPECT_EQ(ArrayMixin::sum(values, r.start, r.end), r.sum) << r.start << ".." << r.end;
  }
}

}  // namespace
