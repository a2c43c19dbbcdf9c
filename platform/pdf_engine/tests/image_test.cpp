// Raster images: every kind placed and checked with real readers (pdfimages
// for what was embedded, pdftoppm for the pixels, Ghostscript for the CMYK
// inks), resolution and orientation from the file, one embedding per
// document, fitting, and damaged files refused with clear messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine_test_support.h"
#include "image_fixtures.h"

using namespace enginetest;
using ::testing::HasSubstr;

namespace {

// Red, green, blue and yellow quadrants.
const std::vector<std::vector<uint8_t>> kRgb = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
// One sample a colour, which is how asRgb tells grey from RGB. The levels lie 85 apart, far more
// than the widest tolerance used below (8), so a swapped quadrant cannot pass for its neighbour.
const std::vector<std::vector<uint8_t>> kGrey = {{0}, {85}, {170}, {255}};
// Full cyan, magenta, yellow and black quadrants.
const std::vector<std::vector<uint8_t>> kCmyk = {
    {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}};

// One row of `pdfimages -list`.
struct Listed {
  // Held as pdfimages words them: `type` tells a picture ("image") from its soft mask ("smask"),
  // and `object` is the PDF object number, which the CMYK test hands to qpdf.
  std::string type, colour, encoding;
  int width = 0, height = 0, components = 0, bits = 0, object = 0;
};

// Splits each row at white space, so it relies on the order of the columns and not on their
// widths. The result keeps the order of the listing and is empty when there are no rows.
std::vector<Listed> listImages(const std::string& pdf) {
  std::istringstream lines(run("pdfimages -list '" + pdf + "'"));
  std::vector<Listed> out;
  std::string line;
  // Drops the column titles and the rule beneath them; output shorter than that ends the loop
  // early.
  for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
  }
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string page, number, interp;
    Listed l;
    // The order is that of the pdfimages columns. Reading stops at the object number; the columns
    // after it (generation, resolution, size, ratio) are left unread.
    words >> page >> number >> l.type >> l.width >> l.height >> l.colour >> l.components >>
        l.bits >> l.encoding >> interp >> l.object;
    out.push_back(l);
  }
  return out;
}

// Places the image at (0, 0) on a page that takes its size.
std::string placeAlone(const ScratchDir& dir, const std::string& image,
                       const std::string& options = "adjustpage") {
  Engine p;
  // The name is fixed, so a second call with the same directory overwrites the PDF of the first.
  // Callers must finish reading one result before they place the next image.
  const std::string out = dir.file("placed.pdf");
  // EXPECT and not ASSERT, here and below: ASSERT returns without a value and does not compile in
  // a function that returns a string. After a failure the calls go on and the path is still
  // returned.
  EXPECT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  const int handle = PDF_load_image(p, "auto", image.c_str(), 0, "");
  EXPECT_GE(handle, 1) << PDF_get_errmsg(p);
  // 200 x 200 is only a starting size. With the default `adjustpage` the page ends up as large as
  // the image, 64 x 48 for the plain quadrants.
  PDF_begin_page_ext(p, 200, 200, "");
  PDF_fit_image(p, handle, 0, 0, options.c_str());
  // Looked at before the page is closed, so that an error in placing is told apart from one in
  // finishing the document, which the second check reports.
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  return out;
}

// The colour at the centre of each quadrant of a rendered page.
std::vector<std::vector<int>> quadrantColours(const Raster& page) {
  // The order is that of Raster::quadrants: upper left, upper right, lower left, lower right.
  std::vector<std::vector<int>> out;
  for (int q = 0; q < 4; ++q) {
    // Multiplies before it divides: a 64 x 48 page is sampled at x 16 and 48, y 12 and 36. The
    // centres lie farthest from the borders, where JPEG compression mixes neighbouring colours.
    const int x = page.width / 4 + (q % 2) * page.width / 2;
    const int y = page.height / 4 + (q / 2) * page.height / 2;
    const uint8_t* p = page.pixel(x, y);
    out.push_back({p[0], p[1], p[2]});
  }
  return out;
}

void expectColours(const std::vector<std::vector<int>>& seen,
                   const std::vector<std::vector<int>>& expected, int tolerance,
                   const std::string& what) {
  // Leaves this helper before the loop could index past the shorter list; the calling test carries
  // on.
  ASSERT_EQ(seen.size(), expected.size()) << what;
  for (size_t q = 0; q < seen.size(); ++q)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(seen[q][c], expected[q][c], tolerance) << what << " quadrant " << q;
}

// Repeats a single grey sample three times and copies the first three samples of anything longer.
// A CMYK colour would lose its black here, so kCmyk must not be passed in.
std::vector<std::vector<int>> asRgb(const std::vector<std::vector<uint8_t>>& colours) {
  std::vector<std::vector<int>> out;
  for (const auto& c : colours)
    out.push_back(c.size() == 1 ? std::vector<int>{c[0], c[0], c[0]}
                                : std::vector<int>{c[0], c[1], c[2]});
  return out;
}

// Widens each sample to two bytes, high byte first as Raster asks. 85 (0x55) becomes 0x55 0x0F, or
// 21775 of 65535, which is still 85 when scaled back to 8 bits. Read in the wrong byte order, 0
// would become 0x5A00 and show as about 90, well outside the tolerance of 1.
Raster sixteenBit(const Raster& eight) {
  Raster r = eight;
  r.bits = 16;
  r.samples.clear();
  for (uint8_t v : eight.samples) {
    r.samples.push_back(v);
    r.samples.push_back(static_cast<uint8_t>(v ^ 0x5A));  // low byte that must not matter
  }
  return r;
}

// RGB quadrants with an alpha channel: opaque, half, quarter, transparent.
Raster withAlpha(const Raster& rgb) {
  // The copy keeps the size and depth; only the channel count and the samples are replaced. The
  // input must have three 8-bit channels.
  Raster r = rgb;
  r.channels = 4;
  r.samples.clear();
  for (int y = 0; y < rgb.height; ++y)
    for (int x = 0; x < rgb.width; ++x) {
      const uint8_t* p = rgb.pixel(x, y);
      // The quadrant number, counted as in Raster::quadrants. In a 64 x 48 raster the pixel (40,
      // 10) gives 0 + 1 = 1, so its alpha is 128.
      const int q = (y < rgb.height / 2 ? 0 : 2) + (x < rgb.width / 2 ? 0 : 1);
      const uint8_t alpha[] = {255, 128, 64, 0};
      r.samples.insert(r.samples.end(), {p[0], p[1], p[2], alpha[q]});
    }
  return r;
}

// What a viewer shows of the colours on white paper: colour x alpha + 255 x (1 - alpha), rounded
// by the added 0.5. Green at 128/255 gives {127, 255, 127}, blue at 64/255 gives {191, 191, 255},
// and yellow at 0 gives white.
std::vector<std::vector<int>> overWhite(const std::vector<std::vector<uint8_t>>& colours) {
  // Must stay in step with the alphas in withAlpha and in the palette-alpha.png case, in the same
  // quadrant order.
  const double alpha[] = {1, 128 / 255.0, 64 / 255.0, 0};
  std::vector<std::vector<int>> out;
  for (int q = 0; q < 4; ++q) {
    std::vector<int> c;
    for (int i = 0; i < 3; ++i)
      c.push_back(static_cast<int>(colours[q][i] * alpha[q] + 255 * (1 - alpha[q]) + 0.5));
    out.push_back(c);
  }
  return out;
}

// Palette indexes 0..3 in the quadrants, at the given bit depth.
Raster indexes(int width, int height, int bits) {
  // One value a colour makes a single channel. Samples stay one to a byte whatever the depth, so
  // only `bits` changes; it must be at least 2 to hold index 3.
  Raster r = Raster::quadrants(width, height, {{0}, {1}, {2}, {3}});
  r.bits = bits;
  return r;
}

// The colours of kRgb in the same order, laid end to end, so a picture from indexes() is expected
// to look just like the RGB one.
const std::vector<uint8_t> kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};

// A number as pdfinfo prints it (six significant digits).
std::string shortNumber(double value) {
  char text[32];
  // General format drops trailing zeros, so 48.0 gives "48" and 23.04 stays "23.04". to_chars
  // writes no terminating null, hence the string built from the end pointer.
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  return std::string(text, end);
}

}  // namespace

// Each kind is checked twice: pdfimages tells how it was stored (colour space, depth, encoding,
// mask), and the rendered page tells whether the samples were understood. Either alone could pass
// with the other wrong.
TEST(EngineImages, EachKindIsEmbeddedAndShowsItsPixels) {
  ScratchDir dir;
  const Raster rgb = Raster::quadrants(64, 48, kRgb);
  const Raster grey = Raster::quadrants(64, 48, kGrey);
  struct Case {
    std::string name;
    // The writers capture the rasters by reference and run only in the loop below, while those are
    // still alive.
    std::function<void(const std::string&)> write;
    // In the order pdfimages lists them, with a soft mask after the image it belongs to.
    std::vector<std::string> listed;  // "type colour components bits encoding" per image
    std::vector<std::vector<int>> colours;
    int tolerance;
  };
  // The tolerances follow the arithmetic: 8 for lossy JPEG, 1 for lossless samples, 2 where alpha
  // is blended with the page, 3 where the colours were also multiplied by it beforehand.
  const std::vector<Case> cases = {
      {"grey.jpg", [&](auto& f) { writeJpeg(f, grey); }, {"image gray 1 8 jpeg"}, asRgb(kGrey), 8},
      {"rgb.jpg", [&](auto& f) { writeJpeg(f, rgb); }, {"image rgb 3 8 jpeg"}, asRgb(kRgb), 8},
      {"rgb.png", [&](auto& f) { writePng(f, rgb); }, {"image rgb 3 8 image"}, asRgb(kRgb), 1},
      {"grey16.png",
       [&](auto& f) { writePng(f, sixteenBit(grey)); },
       {"image gray 1 16 image"},
       asRgb(kGrey),
       1},
      {"rgb16.png",
       [&](auto& f) { writePng(f, sixteenBit(rgb)); },
       {"image rgb 3 16 image"},
       asRgb(kRgb),
       1},
      {"palette4.png",
       [&](auto& f) {
         // Without transparency the palette and the 4-bit depth are expected to survive.
         writePng(f, indexes(64, 48, 4), {true, kPalette});
       },
       {"image index 1 4 image"},
       asRgb(kRgb),
       1},
      {"palette-alpha.png",
       [&](auto& f) {
         // With transparency the 2-bit indexes are expected back as 8-bit ones, and the alphas of
         // the palette as a soft mask with one value a pixel.
         writePng(f, indexes(64, 48, 2), {true, kPalette, {255, 128, 64, 0}});
       },
       {"image index 1 8 image", "smask gray 1 8 image"},
       overWhite(kRgb),
       2},
      {"rgba.png",
       [&](auto& f) { writePng(f, withAlpha(rgb)); },
       {"image rgb 3 8 image", "smask gray 1 8 image"},
       overWhite(kRgb),
       2},
      {"rgba16.png",
       [&](auto& f) { writePng(f, sixteenBit(withAlpha(rgb))); },
       {"image rgb 3 16 image", "smask gray 1 16 image"},
       overWhite(kRgb),
       2},
      {"interlaced.png",
       [&](auto& f) { writePng(f, rgb, {.interlaced = true}); },
       {"image rgb 3 8 image"},
       asRgb(kRgb),
       1},
      {"palette.gif",
       [&](auto& f) { writeGif(f, indexes(64, 48, 8), kPalette, -1, false); },
       {"image index 1 8 image"},
       asRgb(kRgb),
       1},
      // Index 3 (the lower right quadrant) is transparent: white shows.
      {"interlaced.gif",
       [&](auto& f) { writeGif(f, indexes(64, 48, 8), kPalette, 3, true); },
       {"image index 1 8 image"},
       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
       1},
      {"packbits.tif",
       [&](auto& f) {
         // 48 rows in strips of five make ten strips, the last with only three rows, so a short
         // final strip is covered too.
         writeTiff(f, rgb, {.compression = COMPRESSION_PACKBITS, .rowsPerStrip = 5});
       },
       {"image rgb 3 8 image"},
       asRgb(kRgb),
       1},
      {"lzw-alpha.tif",
       [&](auto& f) {
         writeTiff(f, withAlpha(rgb), {.compression = COMPRESSION_LZW, .alpha = true});
       },
       {"image rgb 3 8 image", "smask gray 1 8 image"},
       overWhite(kRgb),
       2},
      {"premultiplied.tif",
       [&](auto& f) {
         Raster r = withAlpha(rgb);
         // Four samples a pixel, the alpha at i + 3 left as it is. Green at alpha 128 becomes (0,
         // 128, 0, 128); yellow at alpha 0 loses its colour, which does not matter since the paper
         // shows there. The expected page is the same as for plain alpha.
         for (size_t i = 0; i < r.samples.size(); i += 4)
           for (int c = 0; c < 3; ++c)
             r.samples[i + c] = static_cast<uint8_t>(r.samples[i + c] * r.samples[i + 3] / 255);
         writeTiff(f, r, {.alpha = true, .premultiplied = true});
       },
       {"image rgb 3 8 image", "smask gray 1 8 image"},
       overWhite(kRgb),
       3},
      {"tiles.tif",
       [&](auto& f) { writeTiff(f, rgb, {.compression = COMPRESSION_LZW, .tile = 32}); },
       {"image rgb 3 8 image"},
       asRgb(kRgb),
       1},
      {"planes.tif",
       [&](auto& f) {
         // The four samples of a pixel lie in separate planes and have to be brought together
         // again, alpha included, to give the same result as the interleaved files.
         writeTiff(f, withAlpha(rgb),
                   {.compression = COMPRESSION_ADOBE_DEFLATE, .alpha = true, .planes = true});
       },
       {"image rgb 3 8 image", "smask gray 1 8 image"},
       overWhite(kRgb),
       2},
      // Line art: one bit, 1 is black, fax-compressed.
      {"fax.tif",
       [&](auto& f) {
         Raster bits = Raster::quadrants(64, 48, {{1}, {0}, {0}, {1}});
         // The quadrants come as 8-bit samples; Group 4 fax compression codes only black and
         // white, so the depth must be set before writing.
         bits.bits = 1;
         writeTiff(f, bits,
                   {.photometric = PHOTOMETRIC_MINISWHITE, .compression = COMPRESSION_CCITTFAX4});
       },
       {"image gray 1 1 image"},
       {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0}},
       1},
      {"white-is-zero.tif",
       [&](auto& f) {
         // Stored upside down to suit a photometric in which 0 is white: level 85 is written as
         // 170 and must show as 85 again.
         Raster inverted = grey;
         for (auto& v : inverted.samples) v = static_cast<uint8_t>(255 - v);
         writeTiff(
             f, inverted,
             {.photometric = PHOTOMETRIC_MINISWHITE, .compression = COMPRESSION_ADOBE_DEFLATE});
       },
       {"image gray 1 8 image"},
       asRgb(kGrey),
       1},
      {"grey16.tif",
       [&](auto& f) { writeTiff(f, sixteenBit(grey), {.photometric = PHOTOMETRIC_MINISBLACK}); },
       {"image gray 1 16 image"},
       asRgb(kGrey),
       1},
  };
  for (const Case& c : cases) {
    const std::string file = dir.file(c.name);
    c.write(file);
    const std::string pdf = placeAlone(dir, file);
    std::vector<std::string> listed;
    // A soft mask is a row of its own here, so it too must have the full size of the image.
    for (const Listed& l : listImages(pdf)) {
      EXPECT_EQ(l.width, 64) << c.name;
      EXPECT_EQ(l.height, 48) << c.name;
      listed.push_back(l.type + " " + l.colour + " " + std::to_string(l.components) + " " +
                       std::to_string(l.bits) + " " + l.encoding);
    }
    // Compares count and order as well, so a needless mask or a second copy of the image fails.
    EXPECT_EQ(listed, c.listed) << c.name;
    // At 72 dpi a point is a pixel, so an image without a resolution is shown unscaled and the
    // page measures exactly 64 x 48.
    const Raster page = renderPage(pdf);
    EXPECT_EQ(page.width, 64) << c.name;
    EXPECT_EQ(page.height, 48) << c.name;
    expectColours(quadrantColours(page), c.colours, c.tolerance, c.name);
  }
}

TEST(EngineImages, LosslessImagesKeepEveryPixel) {
  ScratchDir dir;
  // A gradient that no quadrant check would tell apart from a smoothed copy.
  Raster r;
  // Channels and depth keep their defaults, three of 8 bits.
  r.width = 40;
  r.height = 30;
  // The size keeps the first two channels within a byte (39 x 6 = 234, 29 x 8 = 232). The product
  // reaches 1131 and wraps at 256, which adds sharp jumps to the smooth slopes.
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      r.samples.insert(r.samples.end(), {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8),
                                         static_cast<uint8_t>((x * y) % 256)});
  for (const std::string name : {"gradient.png", "gradient.tif"}) {
    const std::string file = dir.file(name);
    if (name.ends_with(".png"))
      writePng(file, r);
    else
      writeTiff(file, r, {.compression = COMPRESSION_LZW, .rowsPerStrip = 7});
    // The samples as embedded, decoded by the reader without rendering.
    run("pdfimages '" + placeAlone(dir, file) + "' '" + dir.file("embedded") + "'");
    // pdfimages counts from 000 and writes RGB as PPM. Both rounds use the same name, so it is
    // read before the next one.
    const Raster embedded = readPpm(fileBytes(dir.file("embedded-000.ppm")));
    EXPECT_EQ(embedded.width, r.width) << name;
    // All 3600 samples, with no tolerance. Since the width is checked above, an equal sample count
    // settles the height too.
    EXPECT_TRUE(embedded.samples == r.samples) << name;
  }
}

// Checks the inks rather than rendered RGB, which would depend on how the renderer converts CMYK.
TEST(EngineImages, CmykImagesKeepTheirInksAndJpegDataIsNotReencoded) {
  ScratchDir dir;
  const Raster cmyk = Raster::quadrants(64, 48, kCmyk);
  struct Case {
    std::string name;
    std::function<void(const std::string&)> write;
    std::string encoding;
  };
  const std::vector<Case> cases = {
      {"plain.jpg", [&](auto& f) { writeJpeg(f, cmyk); }, "jpeg"},
      {"adobe.jpg", [&](auto& f) { writeJpeg(f, cmyk, {.adobeMarker = true}); }, "jpeg"},
      {"lzw.tif",
       [&](auto& f) {
         writeTiff(f, cmyk,
                   {.photometric = PHOTOMETRIC_SEPARATED,
                    .compression = COMPRESSION_LZW,
                    .rowsPerStrip = 8});
       },
       "image"},
      {"cmyk16.tif",
       [&](auto& f) { writeTiff(f, sixteenBit(cmyk), {.photometric = PHOTOMETRIC_SEPARATED}); },
       "image"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.file(c.name);
    c.write(file);
    const std::string pdf = placeAlone(dir, file);
    const std::vector<Listed> listed = listImages(pdf);
    // Must stop the test, since listed[0] is read below. A single row also shows that no mask was
    // added.
    ASSERT_EQ(listed.size(), 1u) << c.name;
    EXPECT_EQ(listed[0].colour, "cmyk") << c.name;
    EXPECT_EQ(listed[0].encoding, c.encoding) << c.name;
    // Each ink covers one quadrant: a quarter of the page. Read inverted, each
    // would cover three quarters.
    const std::array<double, 4> inks = inkCoverage(pdf, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(inks[i], 0.25, 0.02) << c.name << " ink " << i;
    if (c.encoding == "jpeg") {
      // --raw-stream-data gives the stream without undoing its filter, so for an untouched JPEG it
      // is the file itself, byte for byte, markers included.
      const std::string raw = run("qpdf --show-object=" + std::to_string(listed[0].object) +
                                  " --raw-stream-data '" + pdf + "'");
      EXPECT_TRUE(raw == fileBytes(file)) << c.name << ": the JPEG data was changed";
    }
  }
  // The plates Ghostscript separates are the four process colours only.
  const std::string plates = separationFiles(placeAlone(dir, dir.file("adobe.jpg")), dir.file(""));
  EXPECT_THAT(plates, HasSubstr("plates(Cyan).tif"));
  EXPECT_THAT(plates, HasSubstr("plates(Black).tif"));
}

TEST(EngineImages, ResolutionOrientationAndProfileComeFromTheFile) {
  ScratchDir dir;
  const Raster rgb = Raster::quadrants(64, 48, kRgb);
  const std::string icc = fileBytes("/usr/share/color/icc/ghostscript/default_rgb.icc");
  // The header of an ICC profile alone takes 128 bytes, so anything no longer than that cannot
  // serve the cases below.
  ASSERT_GT(icc.size(), 128u) << "Ghostscript's RGB profile is missing";
  struct Case {
    std::string name;
    std::function<void(const std::string&)> write;
    // Expected for resy as well; 0 means the file names no resolution, and then a pixel counts as
    // a point.
    double resx;
    // Pixels x 72 / dpi, after turning: 64 pixels at 300 dpi make 15.36 points. The turned case
    // swaps the sides to 48 x 64, while imagewidth and imageheight stay as stored.
    double width, height;  // points
    int orientation;
    bool profile;
    std::vector<std::vector<uint8_t>> colours;  // quadrants as seen on the page
  };
  const std::vector<Case> cases = {
      {"144dpi.png", [&](auto& f) { writePng(f, rgb, {.dpi = 144, .icc = icc}); }, 144, 32, 24, 1,
       true, kRgb},
      {"300dpi.jpg", [&](auto& f) { writeJpeg(f, rgb, {.dpi = 300, .icc = icc}); }, 300, 15.36,
       11.52, 1, true, kRgb},
      {"200dpi.tif", [&](auto& f) { writeTiff(f, rgb, {.dpi = 200}); }, 200, 23.04, 17.28, 1, false,
       kRgb},
      {"no-dpi.png", [&](auto& f) { writePng(f, rgb); }, 0, 64, 48, 1, false, kRgb},
      // Stored top row shown at the right edge: the picture is turned a
      // quarter clockwise, so the stored upper left quadrant is upper right.
      {"turned.jpg",
       [&](auto& f) { writeJpeg(f, rgb, {.exif = exifOrientation(6)}); },
       0,
       48,
       64,
       6,
       false,
       {kRgb[2], kRgb[0], kRgb[3], kRgb[1]}},
  };
  for (const Case& c : cases) {
    const std::string file = dir.file(c.name);
    c.write(file);
    // A fresh engine with no document open: the values below come from loading the file alone.
    Engine p;
    const int image = PDF_load_image(p, "auto", file.c_str(), 0, "");
    ASSERT_GE(image, 1) << c.name << ": " << PDF_get_errmsg(p);
    EXPECT_EQ(PDF_info_image(p, image, "imagewidth", ""), 64) << c.name;
    EXPECT_EQ(PDF_info_image(p, image, "imageheight", ""), 48) << c.name;
    EXPECT_NEAR(PDF_info_image(p, image, "resx", ""), c.resx, 0.01) << c.name;
    EXPECT_NEAR(PDF_info_image(p, image, "resy", ""), c.resx, 0.01) << c.name;
    EXPECT_NEAR(PDF_info_image(p, image, "width", ""), c.width, 0.01) << c.name;
    EXPECT_NEAR(PDF_info_image(p, image, "height", ""), c.height, 0.01) << c.name;
    EXPECT_EQ(PDF_info_image(p, image, "orientation", ""), c.orientation) << c.name;
    // -1 stands for no profile; a handle could not be told from it if the test expected 0.
    EXPECT_EQ(PDF_info_image(p, image, "iccprofile", ""), c.profile ? 1 : -1) << c.name;
    // Text values come back as a number that PDF_get_string turns into the string; the file name
    // below works the same way.
    const int type = static_cast<int>(PDF_info_image(p, image, "imagetype", ""));
    const std::string extension = c.name.substr(c.name.rfind('.') + 1);
    EXPECT_EQ(std::string(PDF_get_string(p, type, "")), extension == "jpg"   ? "jpeg"
                                                        : extension == "tif" ? "tiff"
                                                                             : "png");
    const int name = static_cast<int>(PDF_info_image(p, image, "filename", ""));
    EXPECT_EQ(std::string(PDF_get_string(p, name, "")), file);

    const std::string pdf = placeAlone(dir, file);
    EXPECT_THAT(run("pdfinfo '" + pdf + "'"), HasSubstr("Page size:       " + shortNumber(c.width) +
                                                        " x " + shortNumber(c.height) + " pts"))
        << c.name;
    // pdfimages names the colour space "icc" once a profile is attached, and "rgb" otherwise.
    EXPECT_EQ(listImages(pdf)[0].colour, c.profile ? "icc" : "rgb") << c.name;
    // Only the turned picture is rendered; for the others `colours` goes unused, as the first test
    // covers upright pixels.
    if (c.orientation != 1) {
      const Raster page = renderPage(pdf);
      expectColours(quadrantColours(page), asRgb(c.colours), 8, c.name);
    }
  }
  // A profile for other colours than the image has is left out.
  const std::string grey = dir.file("grey-with-rgb-profile.jpg");
  // The profile describes three components and the image has one. The load must still succeed,
  // with the image embedded as plain grey.
  writeJpeg(grey, Raster::quadrants(64, 48, {{0}, {85}, {170}, {255}}), {.icc = icc});
  Engine p;
  const int image = PDF_load_image(p, "auto", grey.c_str(), 0, "");
  ASSERT_GE(image, 1) << PDF_get_errmsg(p);
  EXPECT_EQ(PDF_info_image(p, image, "iccprofile", ""), -1);
  EXPECT_EQ(listImages(placeAlone(dir, grey))[0].colour, "gray");
}
