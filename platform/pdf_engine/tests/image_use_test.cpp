// Placing images and SVG graphics: one embedding per document, the fitting
// options, image and text blocks, and damaged or hostile files refused with
// messages that name them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include <fstream>
#include <functional>
#include <set>

#include "engine_test_support.h"
#include "image_fixtures.h"

using namespace enginetest;
using ::testing::HasSubstr;

namespace {

const std::vector<std::vector<uint8_t>> kRgb = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

std::string writeQuadrantPng(const ScratchDir& dir, const std::string& name = "q.png") {
  const std::string file = dir.file(name);
  writePng(file, Raster::quadrants(64, 48, kRgb));
  return file;
}

std::vector<int> colourAt(const Raster& page, int x, int y) {
  const uint8_t* p = page.pixel(x, y);
  return {p[0], p[1], p[2]};
}

const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kWhite{255, 255, 255};

std::string objectIds(const std::string& pdf) {
  // pdfimages -list: the object number is the 11th column.
  const std::string list = run("pdfimages -list '" + pdf + "' | tail -n +3 | awk '{print $11}'");
  return list;
}

}  // namespace

TEST(EngineImagePlacing, AnImageIsEmbeddedOncePerDocumentHoweverOftenPlaced) {
  ScratchDir dir;
  const std::string png = writeQuadrantPng(dir);
  Engine p;
  const int image = PDF_load_image(p, "auto", png.c_str(), 0, "");
  ASSERT_GE(image, 1) << PDF_get_errmsg(p);
  // Loaded once, used in two documents: each gets its own single copy.
  for (const std::string name : {"first.pdf", "second.pdf"}) {
    ASSERT_EQ(1, PDF_begin_document(p, dir.file(name).c_str(), 0, ""));
    for (int page = 0; page < 2; ++page) {
      PDF_begin_page_ext(p, 300, 300, "");
      PDF_fit_image(p, image, 10, 10, "");
      PDF_fit_image(p, image, 100, 100, "scale=2");
      PDF_end_page_ext(p, "");
    }
    EXPECT_GT(PDF_info_image(p, image, "xid", ""), 0);
    PDF_end_document(p, "");
    ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
    const std::string ids = objectIds(dir.file(name));
    std::set<std::string> distinct;
    size_t rows = 0;
    for (size_t start = 0, end; (end = ids.find('\n', start)) != std::string::npos;
         start = end + 1, ++rows)
      distinct.insert(ids.substr(start, end - start));
    EXPECT_EQ(rows, 4u) << name;
    EXPECT_EQ(distinct.size(), 1u) << name << ": " << ids;
  }
  EXPECT_EQ(PDF_info_image(p, image, "xid", ""), -1);  // no document open
}

TEST(EngineImagePlacing, FittingOptionsPlaceTheImageAsAsked) {
  // The image is 64 x 48 points; corners x1 y1 (lower left) and x3 y3 (upper
  // right) of the placed image, and its size as info_image reports it.
  struct Case {
    std::string options;
    double x1, y1, x3, y3;
    double width, height;
  };
  const std::vector<Case> cases = {
      {"", 10, 20, 74, 68, 64, 48},
      {"scale=0.5", 10, 20, 42, 44, 32, 24},
      {"boxsize={128 128} fitmethod=meet", 10, 20, 138, 116, 128, 128},
      {"boxsize={128 128} fitmethod=meet position=center", 10, 36, 138, 132, 128, 128},
      {"boxsize={32 48} fitmethod=entire", 10, 20, 42, 68, 32, 48},
      {"boxsize={32 32} fitmethod=slice position={50 50}", 4.666667, 20, 47.333333, 52, 32, 32},
      {"boxsize={200 100} fitmethod=auto", 10, 20, 74, 68, 200, 100},
      {"boxsize={32 24} fitmethod=auto", 10, 20, 42, 44, 32, 24},
      // Turned to the west the image is 48 wide and 64 high; its own lower
      // left corner is then at the box's lower right.
      {"orientate=west", 58, 20, 10, 84, 48, 64},
  };
  ScratchDir dir;
  const std::string png = writeQuadrantPng(dir);
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, "", 0, ""));
  const int image = PDF_load_image(p, "auto", png.c_str(), 0, "");
  PDF_begin_page_ext(p, 300, 300, "");
  for (const Case& c : cases) {
    PDF_fit_image(p, image, 10, 20, (c.options + " matchbox={name=placed}").c_str());
    ASSERT_EQ(0, PDF_get_errnum(p)) << c.options << ": " << PDF_get_errmsg(p);
    EXPECT_NEAR(PDF_info_image(p, image, "x1", ""), c.x1, 1e-4) << c.options;
    EXPECT_NEAR(PDF_info_image(p, image, "y1", ""), c.y1, 1e-4) << c.options;
    EXPECT_NEAR(PDF_info_image(p, image, "x3", ""), c.x3, 1e-4) << c.options;
    EXPECT_NEAR(PDF_info_image(p, image, "y3", ""), c.y3, 1e-4) << c.options;
    EXPECT_NEAR(PDF_info_image(p, image, "width", ""), c.width, 1e-4) << c.options;
    EXPECT_NEAR(PDF_info_image(p, image, "height", ""), c.height, 1e-4) << c.options;
  }
  // The match box of the last placement.
  const int count = static_cast<int>(PDF_info_matchbox(p, "placed", 0, 0, "count"));
  EXPECT_EQ(count, static_cast<int>(cases.size()));
  EXPECT_NEAR(PDF_info_matchbox(p, "placed", 0, count, "x1"), 58, 1e-4);
  // A match box answers in the user space of the query: placed in a moved
  // and scaled space, it is read back in the page's own after restore.
  PDF_save(p);
  PDF_translate(p, 100, 50);
  PDF_scale(p, 2, 2);
  PDF_fit_image(p, image, 0, 0, "matchbox={name=moved}");
  EXPECT_NEAR(PDF_info_matchbox(p, "moved", 0, 1, "x1"), 0, 1e-6);
  EXPECT_NEAR(PDF_info_matchbox(p, "moved", 0, 1, "width"), 64, 1e-6);
  PDF_restore(p);
  EXPECT_NEAR(PDF_info_matchbox(p, "moved", 0, 1, "x1"), 100, 1e-6);
  EXPECT_NEAR(PDF_info_matchbox(p, "moved", 0, 1, "y3"), 50 + 2 * 48, 1e-6);
  EXPECT_NEAR(PDF_info_matchbox(p, "moved", 0, 1, "width"), 128, 1e-6);
  PDF_fit_image(p, image, 0, 0, "fitmethod=stretch");
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("'fitmethod'"));
  PDF_fit_image(p, image, 0, 0, "cloneboxes");
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("cloneboxes"));
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

TEST(EngineImagePlacing, TurnedAndClippedImagesShowTheRightPixels) {
  ScratchDir dir;
  const std::string png = writeQuadrantPng(dir);
  const std::string out = dir.file("turned.pdf");
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  const int image = PDF_load_image(p, "png", png.c_str(), 0, "");
  // Page 1: turned west at the page origin; the page takes its size.
  PDF_begin_page_ext(p, 10, 10, "");
  PDF_fit_image(p, image, 0, 0, "orientate=west adjustpage");
  PDF_end_page_ext(p, "");
  // Page 2: sliced into a 32 x 32 box at the centre: only the meeting
  // corners of the four quadrants remain, the rest of the page stays white.
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_fit_image(p, image, 34, 34, "boxsize={32 32} fitmethod=clip position=center");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

  const Raster turned = renderPage(out, 1);
  ASSERT_EQ(turned.width, 48);
  ASSERT_EQ(turned.height, 64);
  // The image's top (red, green) now points left: red lower left, green
  // upper left, blue lower right, yellow upper right.
  EXPECT_EQ(colourAt(turned, 12, 16), kGreen);
  EXPECT_EQ(colourAt(turned, 12, 48), kRed);
  EXPECT_EQ(colourAt(turned, 36, 16), kYellow);
  EXPECT_EQ(colourAt(turned, 36, 48), kBlue);
  const Raster clipped = renderPage(out, 2);
  EXPECT_EQ(colourAt(clipped, 40, 40), kRed);
  EXPECT_EQ(colourAt(clipped, 60, 40), kGreen);
  EXPECT_EQ(colourAt(clipped, 40, 60), kBlue);
  EXPECT_EQ(colourAt(clipped, 60, 60), kYellow);
  EXPECT_EQ(colourAt(clipped, 20, 50), kWhite);
  EXPECT_EQ(colourAt(clipped, 50, 80), kWhite);
}

TEST(EngineImagePlacing, DamagedAndHostileFilesAreRefusedWithClearMessages) {
  ScratchDir dir;
  const Raster rgb = Raster::quadrants(64, 48, kRgb);
  Raster noise = rgb;
  noise.width = noise.height = 200;
  noise.samples.resize(200 * 200 * 3);
  for (size_t i = 0; i < noise.samples.size(); ++i)
    noise.samples[i] = static_cast<uint8_t>((i * 7919) % 251);
  struct Case {
    std::string name;
    std::function<void(const std::string&)> make;
    std::string message;  // besides the file name
  };
  const std::vector<Case> cases = {
      {"truncated.jpg",
       [&](const std::string& f) {
         // Cut in the middle of the compressed data, well after the header.
         writeJpeg(f, noise);
         const std::string bytes = fileBytes(f);
         std::ofstream(f, std::ios::binary) << bytes.substr(0, bytes.size() * 3 / 4);
       },
       "is damaged (Premature end of JPEG file)"},
      {"header-only.jpg",
       [&](const std::string& f) {
         writeJpeg(f, rgb);
         const std::string bytes = fileBytes(f);
         std::ofstream(f, std::ios::binary) << bytes.substr(0, 40);
       },
       "is damaged"},
      {"huge.png",
       [&](const std::string& f) {
         // A header that declares 100000 x 100000 pixels, and a few bytes of
         // image data.
         FILE* file = std::fopen(f.c_str(), "wb");
         png_structp png =
             png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
         png_infop info = png_create_info_struct(png);
         png_init_io(png, file);
         png_set_IHDR(png, info, 100000, 100000, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
         png_write_info(png, info);
         const png_byte idat[] = "IDAT", iend[] = "IEND", data[16] = {0x78, 0x9c};
         png_write_chunk(png, idat, data, sizeof data);
         png_write_chunk(png, iend, nullptr, 0);
         png_destroy_write_struct(&png, &info);
         std::fclose(file);
       },
       "is too large (100000 x 100000 pixels)"},
      {"truncated.png",
       [&](const std::string& f) {
         writePng(f, rgb);
         const std::string bytes = fileBytes(f);
         std::ofstream(f, std::ios::binary) << bytes.substr(0, bytes.size() - 30);
       },
       "is damaged"},
      {"bad-offsets.tif",
       [&](const std::string& f) {
         // The strip offset points far beyond the end of the file.
         writeTiff(f, rgb);
         std::string bytes = fileBytes(f);
         ASSERT_EQ(bytes.substr(0, 2), "II");
         auto u32 = [&](size_t at) {
           return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                  uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
         };
         const size_t directory = u32(4);
         const size_t entries = uint8_t(bytes[directory]) | uint8_t(bytes[directory + 1]) << 8;
         bool patched = false;
         for (size_t i = 0; i < entries; ++i) {
           const size_t entry = directory + 2 + 12 * i;
           if (uint8_t(bytes[entry]) == 0x11 && uint8_t(bytes[entry + 1]) == 0x01) {
             bytes.replace(entry + 8, 4, std::string("\x00\xff\xff\x7f", 4));
             patched = true;
           }
         }
         ASSERT_TRUE(patched);
         std::ofstream(f, std::ios::binary) << bytes;
       },
       "is damaged"},
      {"garbage.tif",
       [&](const std::string& f) {
         std::ofstream(f, std::ios::binary)
             << std::string("II*\0\xff\xff\xff\x7f", 8) << std::string(100, 'x');
       },
       "is damaged"},
      {"text.png", [&](const std::string& f) { std::ofstream(f) << "not an image at all\n"; },
       "is not an image of a supported type (JPEG, PNG, TIFF or GIF)"},
      {"cut.gif",
       [&](const std::string& f) {
         std::ofstream(f, std::ios::binary) << "GIF89a" << std::string(20, '\0');
       },
       "is damaged"},
      {"empty.jpg", [&](const std::string& f) { std::ofstream{f}; },
       "is not an image of a supported type"},
      {"missing.png", [](const std::string&) {}, "for reading (No such file or directory)"},
  };
  Engine p;
  for (const Case& c : cases) {
    const std::string file = dir.file(c.name);
    c.make(file);
    EXPECT_EQ(-1, PDF_load_image(p, "auto", file.c_str(), 0, "errorpolicy=return")) << c.name;
    EXPECT_NE(0, PDF_get_errnum(p)) << c.name;
    EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("'" + file + "'")) << c.name;
    EXPECT_THAT(PDF_get_errmsg(p), HasSubstr(c.message)) << c.name;
  }
  // A file whose content differs from the type asked for.
  const std::string png = writeQuadrantPng(dir);
  EXPECT_EQ(-1, PDF_load_image(p, "jpeg", png.c_str(), 0, ""));
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("is not of type 'jpeg' (its content is png)"));
}

TEST(EngineImagePlacing, FilesWithDamagedBytesAreLoadedOrRefusedButNeverCrash) {
  // Each kind of file with a few bytes overwritten or the end cut off, many
  // times over (a fixed seed, so a failure can be repeated): every load
  // either succeeds or fails with a message naming the file.
  ScratchDir dir;
  const Raster rgb = Raster::quadrants(64, 48, kRgb);
  std::vector<std::string> originals;
  for (const std::string name : {"a.jpg", "a.png", "a.tif", "a.gif", "i.png"}) {
    const std::string file = dir.file(name);
    if (name == "a.jpg") writeJpeg(file, rgb, {.dpi = 300, .exif = exifOrientation(6)});
    if (name == "a.png")
      writePng(file, Raster::quadrants(64, 48, {{1, 200}, {2, 100}, {3, 0}, {4, 255}}));
    if (name == "i.png") writePng(file, rgb, {.dpi = 96, .interlaced = true});
    if (name == "a.tif")
      writeTiff(file, rgb, {.compression = COMPRESSION_LZW, .rowsPerStrip = 4, .dpi = 150});
    if (name == "a.gif") {
      Raster indexes = Raster::quadrants(64, 48, {{0}, {1}, {2}, {3}});
      writeGif(file, indexes, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, 2, true);
    }
    originals.push_back(fileBytes(file));
  }
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  Engine p;
  const std::string damaged = dir.file("damaged.bin");
  int loaded = 0, refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = originals[round % originals.size()];
    if (round % 3 == 0) {
      bytes.resize(next() % bytes.size());
    } else {
      for (int n = 1 + next() % 4; n > 0; --n)
        bytes[next() % bytes.size()] = static_cast<char>(next());
    }
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
    const int image = PDF_load_image(p, "auto", damaged.c_str(), 0, "");
    if (image > 0) {
      ++loaded;
    } else {
      ++refused;
      EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("'" + damaged + "'")) << "round " << round;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST(EngineImagePlacing, LoadingFunctionsTakeThePerCallErrorPolicy) {
  ScratchDir dir;
  const std::string pdf = makePdf(dir, "one", "%!PS\nshowpage\n");
  const std::string png = writeQuadrantPng(dir);
  const std::string svg = dir.file("a.svg");
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
  Engine p;
  for (const std::string policy : {"return", "exception", "legacy"}) {
    const std::string options = "errorpolicy=" + policy;
    EXPECT_GE(PDF_open_pdi_document(p, pdf.c_str(), 0, options.c_str()), 1) << PDF_get_errmsg(p);
    EXPECT_GE(PDF_load_image(p, "auto", png.c_str(), 0, options.c_str()), 1) << PDF_get_errmsg(p);
    EXPECT_GE(PDF_load_graphics(p, "auto", svg.c_str(), 0, options.c_str()), 1)
        << PDF_get_errmsg(p);
  }
  EXPECT_EQ(-1, PDF_open_pdi_document(p, pdf.c_str(), 0, "errorpolicy=ignore"));
  EXPECT_THAT(PDF_get_errmsg(p),
              HasSubstr("Option 'errorpolicy' has the unknown keyword 'ignore'"));
  EXPECT_EQ(-1, PDF_load_image(p, "auto", png.c_str(), 0, "errorpolicy=ignore"));
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("'errorpolicy'"));
}
