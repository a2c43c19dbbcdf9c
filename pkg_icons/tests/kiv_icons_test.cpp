/*
 * Checks the icon table and the drawing code without opening a window. The table tests walk every
 * member by index and compare fonts, code points, names and SVG drawings with fixed totals, so
 * adding or moving an icon means updating those numbers. The drawing tests render members to Cairo
 * image surfaces and judge them by covered area, colour or exact pixel bytes. A member shows its
 * SVG drawing when kivIconSvg gives one, else its font glyph.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "pkg_icons/kiv_icon_drawing.h"
#include "pkg_icons/kiv_icons.h"

namespace {

// Relies on the members being numbered from 0 without gaps up to kKivIconsCount.
KivIcons at(std::size_t index) {
  return static_cast<KivIcons>(index);
}

// Family and code point are compared only when lucide is empty; in rows with a drawing, "" and 0
// just fill the fields.
struct IconCase {
  KivIcons icon;
  std::string_view family;
  char32_t codePoint;
  std::string_view lucide;  // empty: the glyph shows
};

TEST(KivIconsTable, MembersOfTheScreensShowTheirDrawingOrGlyph) {
  const IconCase cases[] = {
      {KivIcons::gear, "EvilIcons", 61720, ""},
      {KivIcons::anchorCenterBottom, "KivImpositionIcons", 0xF101, ""},
      {KivIcons::typeSingleSided, "KivImpositionIcons", 0xF14D, ""},
      {KivIcons::impositionCenter, "KivImpositionIcons", 61741, ""},
      {KivIcons::filePdf, "MaterialCommunityIcons", 983590, ""},
      {KivIcons::keyEnter, "AntDesign", 59040, ""},
      {KivIcons::keySpace, "MaterialIcons", 57942, ""},
      {KivIcons::noDiap, "FontAwesome", 61526, ""},
      {KivIcons::savePdf, "Foundation", 61831, ""},
      {KivIcons::dropDown, "MaterialIcons", 0xE5C5, ""},
      {KivIcons::clear, "", 0, "x"},
      {KivIcons::close, "", 0, "x"},
      {KivIcons::add, "", 0, "square-plus"},
      {KivIcons::error, "", 0, "server-crash"},
      {KivIcons::history, "", 0, "landmark"},
      {KivIcons::checkboxUnchecked, "", 0, "square"},
      {KivIcons::offsetTop, "", 0, "arrow-down-from-line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kivIconsText(c.icon));
    const KivLucideIconsSvg* svg = kivIconSvg(c.icon);
    if (c.lucide.empty()) {
      EXPECT_EQ(svg, nullptr);
      EXPECT_EQ(kivIconData(c.icon).fontFamily(), c.family);
      EXPECT_EQ(kivIconData(c.icon).codePoint, c.codePoint);
    } else {
      ASSERT_NE(svg, nullptr);
      EXPECT_EQ(svg->name, c.lucide);
    }
  }
  // Compares addresses: both members must lead to one shared drawing, not to two equal ones.
  EXPECT_EQ(kivIconSvg(KivIcons::clear), kivIconSvg(KivIcons::close));
}

// The font field tells the Material styles apart where the family does not: dropDown reports the
// family MaterialIcons although its font is materialOutlined.
TEST(KivIconsTable, NamedMaterialGlyphsKeepTheirNameAndStyle) {
  EXPECT_EQ(kivIconData(KivIcons::dropDown).materialName, "arrow_drop_down");
  EXPECT_EQ(kivIconData(KivIcons::dropDown).font, KivIconFont::materialOutlined);
  EXPECT_EQ(kivIconData(KivIcons::onetwothree).materialName, "123");
  EXPECT_EQ(kivIconData(KivIcons::onetwothree).font, KivIconFont::materialOutlined);
  EXPECT_EQ(kivIconData(KivIcons::circle).font, KivIconFont::materialFilled);
  EXPECT_EQ(kivIconData(KivIcons::formatOverline).font, KivIconFont::materialFilled);
}

TEST(KivIconsTable, GlyphsBySourceAndDrawingsAsListed) {
  std::map<std::string, int> perSource;
  int drawings = 0;
  std::set<std::string_view> lucideNames;
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    const KivIconGlyph& glyph = kivIconData(at(i));
    const bool named = !glyph.materialName.empty();
    // Glyphs with a Material name are counted apart from unnamed ones, as both can report the
    // family MaterialIcons. Members with a drawing count here too, so the expected numbers add up
    // to all 302 members.
    perSource[named ? "Material" : std::string(glyph.fontFamily())]++;
    if (const auto* svg = kivIconSvg(at(i))) {
      ++drawings;
      lucideNames.insert(svg->name);
      EXPECT_NE(glyph.font, KivIconFont::kivImpositionIcons) << kivIconsText(at(i));
    }
  }
  const std::map<std::string, int> expected = {
      {"Material", 107},         {"MaterialIcons", 22},     {"MaterialCommunityIcons", 51},
      {"Feather", 26},           {"FontAwesome", 8},        {"Ionicons", 5},
      {"Foundation", 2},         {"AntDesign", 2},          {"EvilIcons", 1},
      {"FontAwesome5_Solid", 1}, {"KivImpositionIcons", 77}};
  EXPECT_EQ(perSource, expected);
  EXPECT_EQ(drawings, 205);
  // Fewer names than drawings because members may share one, as clear and close share "x": 205
  // drawings use 184 names.
  EXPECT_EQ(lucideNames.size(), 184u);
}

TEST(KivIconsTable, ImpositionGlyphsRunFromF101InOrderEachWithADrawing) {
  std::vector<char32_t> codePoints;
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    const KivIconGlyph& glyph = kivIconData(at(i));
    if (glyph.font == KivIconFont::kivImpositionIcons) codePoints.push_back(glyph.codePoint);
  }
  // Sorting makes the table's order irrelevant, while a gap or a duplicate still breaks the run.
  // The 77 code points end at 0xF101 + 76 = 0xF14D, so 0xF100 and 0xF14E below are the nearest
  // values outside.
  std::sort(codePoints.begin(), codePoints.end());
  ASSERT_EQ(codePoints.size(), 77u);
  for (std::size_t i = 0; i < codePoints.size(); ++i) EXPECT_EQ(codePoints[i], 0xF101 + i);
  EXPECT_TRUE(kivImpositionGlyphSvg(0xF100).empty());
  EXPECT_TRUE(kivImpositionGlyphSvg(0xF14E).empty());
}

TEST(KivIconsTable, EveryGlyphExistsInTheFontThatDrawsIt) {
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    EXPECT_TRUE(kivIconFontHasGlyph(kivIconData(at(i)))) << kivIconsText(at(i));
  }
}

TEST(KivIconsTable, TextFormAndNamesRoundTrip) {
  EXPECT_EQ(kivIconsText(KivIcons::abc), "KivIcons.abc");
  EXPECT_EQ(kivIconsText(KivIcons::export_), "KivIcons.export");
  EXPECT_EQ(kivIconsText(KivIcons::zoomToggle), "KivIcons.zoomToggle");
  // Also proves the names distinct: of two members sharing a name, the lookup could give back only
  // one.
  for (std::size_t i = 0; i < kKivIconsCount; ++i)
    EXPECT_EQ(kivIconsFromName(kivIconsName(at(i))), at(i));
  // The underscore belongs to the C++ enumerator alone, since export is a keyword; the lookup
  // knows it as "export".
  EXPECT_EQ(kivIconsFromName("export_"), std::nullopt);
  EXPECT_EQ(kivIconsFromName(""), std::nullopt);
}

TEST(KivSvgDrawings, AreLucideDrawingsWithOneStrokeWidthOnTheirRoot) {
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    const auto* svg = kivIconSvg(at(i));
    if (svg == nullptr) continue;
    SCOPED_TRACE(svg->name);
    const std::string_view text = svg->svg;
    EXPECT_NE(text.find("viewBox=\"0 0 24 24\""), std::string_view::npos);
    const auto first = text.find("stroke-width=\"2\"");
    // Must stop here when nothing is found: npos + 1 wraps to 0, and the next search would start
    // from the beginning.
    ASSERT_NE(first, std::string_view::npos);
    EXPECT_EQ(text.find("stroke-width=", first + 1), std::string_view::npos);
  }
}

// The closing quote is part of what must match, so a width of 20 stays as it is. Thinning just the
// first match is enough for drawings that set their width once, on the root.
TEST(KivSvgDrawings, ThinningReplacesOnlyTheFirstStrokeWidthOfTwo) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {R"(<svg stroke-width="2"><path stroke-width="2"/></svg>)",
       R"(<svg stroke-width="1.6"><path stroke-width="2"/></svg>)"},
      {R"(<svg stroke-width="1.5"/>)", R"(<svg stroke-width="1.5"/>)"},
      {R"(<svg stroke-width="20"/>)", R"(<svg stroke-width="20"/>)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kivThinStrokes(c.in), c.out);
}

// Pixels with any coverage, and whether every one of them has the colour.
struct Ink {
  int pixels = 0;
  // Sum of alpha / 255, the inked area in pixels: two half-covered pixels count as one.
  double coverage = 0;
  // Stays true for an empty image, so a caller must check pixels as well.
  bool allInColour = true;
};

Ink inkOf(const Cairo::RefPtr<Cairo::ImageSurface>& image, std::uint8_t red, std::uint8_t green,
          std::uint8_t blue) {
  Ink ink;
  const unsigned char* data = image->get_data();
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const auto* pixel = data + y * image->get_stride() + x * 4;  // BGRA, premultiplied
      const int alpha = pixel[3];
      if (alpha == 0) continue;
      ++ink.pixels;
      ink.coverage += alpha / 255.0;
      // Scales the wanted channel down by alpha instead of the pixel up, so faint pixels can be
      // judged too: channel 220 at alpha 128 should be stored as about 110. The tolerance of 2
      // absorbs rounding.
      auto near = [alpha](int premultiplied, int channel) {
        return std::abs(premultiplied - channel * alpha / 255) <= 2;
      };
      if (!near(pixel[2], red) || !near(pixel[1], green) || !near(pixel[0], blue))
        ink.allInColour = false;
    }
  }
  return ink;
}

std::vector<unsigned char> pixelsOf(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
  const unsigned char* data = image->get_data();
  return {data, data + image->get_stride() * image->get_height()};
}

TEST(KivIconDrawing, EveryMemberDrawsInkInTheGivenColourOnly) {
  Gdk::RGBA red;
  // The 16-bit values come out up to one level low (0xDC00 / 257 is about 219, not 220), which
  // inkOf's tolerance allows.
  red.set_rgba_u(0xDC00, 0x3500, 0x4500);
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    SCOPED_TRACE(kivIconsText(at(i)));
    const Ink ink = inkOf(kivRenderIcon(at(i), 48, red), 0xDC, 0x35, 0x45);
    // The two bounds rule out a nearly blank image and a completely filled square of 2304 pixels.
    EXPECT_GT(ink.pixels, 20);
    EXPECT_LT(ink.pixels, 48 * 48);
    EXPECT_TRUE(ink.allInColour);
  }
}

TEST(KivIconDrawing, ClearAndCloseDrawTheSamePixels) {
  const Gdk::RGBA black("black");
  EXPECT_EQ(pixelsOf(kivRenderIcon(KivIcons::clear, 24, black)),
            pixelsOf(kivRenderIcon(KivIcons::close, 24, black)));
  // Guards the check above, which would also pass if every icon rendered alike.
  EXPECT_NE(pixelsOf(kivRenderIcon(KivIcons::clear, 24, black)),
            pixelsOf(kivRenderIcon(KivIcons::add, 24, black)));
}

TEST(KivIconDrawing, DrawingsAreThinnedAtEverySize) {
  const Gdk::RGBA black("black");
  const KivLucideIconsSvg& drawing = *kivIconSvg(KivIcons::minus);  // one horizontal stroke
  for (int size : {24, 48, 96}) {
    SCOPED_TRACE(size);
    auto render = [&](std::string_view svg) {
      auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, size, size);
      kivPaintSvg(Cairo::Context::create(image), svg, size, black);
      // Cairo requires a flush before the surface's bytes are read directly.
      image->flush();
      return inkOf(image, 0, 0, 0).coverage;
    };
    // kivRenderIcon thins the stroke, while render paints the SVG text as it stands. The expected
    // ratio is about 24.41 / 31.14 = 0.78; without thinning it would be 1, well outside the
    // tolerance.
    const double thin = inkOf(kivRenderIcon(KivIcons::minus, size, black), 0, 0, 0).coverage;
    const double wide = render(drawing.svg);
    // The stroke is 14 units long with round caps: its area scales with the
    // width, so the thinned one covers close to 1.6 / 2 of the wide one.
    EXPECT_NEAR(thin / wide, (14 * 1.6 + 3.14159 * 0.8 * 0.8) / (14 * 2 + 3.14159), 0.05);
  }
}

TEST(KivIconDrawing, ImpositionGlyphsAreAllDifferent) {
  const Gdk::RGBA black("black");
  std::map<std::vector<unsigned char>, std::string> seen;
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    // Other members may look alike on purpose, as clear and close do, so they are left out.
    if (kivIconData(at(i)).font != KivIconFont::kivImpositionIcons) continue;
    // When the pixels are already a key, emplace keeps the old entry and points to it, so the
    // message can name the twin.
    const auto [where, inserted] =
        seen.emplace(pixelsOf(kivRenderIcon(at(i), 24, black)), kivIconsText(at(i)));
    EXPECT_TRUE(inserted) << kivIconsText(at(i)) << " draws like " << where->second;
  }
}

TEST(KivIconDrawing, UnreadableDrawingIsAnError) {
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 24, 24);
  // The text breaks off inside its first tag, so it cannot be parsed as SVG.
  EXPECT_THROW(kivPaintSvg(Cairo::Context::create(image), "<svg", 24, Gdk::RGBA("black")),
               std::runtime_error);
}

}  // namespace
