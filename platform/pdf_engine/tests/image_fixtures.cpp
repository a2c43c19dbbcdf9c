/*
 * Writes JPEG, PNG, TIFF and GIF files from an in-memory Raster, and reads rendered PDF pages back
 * into a Raster so that tests can compare pixels. The writers fetch their samples through
 * Raster::pixel: rows run from the top, channels are interleaved, and 16-bit samples hold the high
 * byte first. Each writer hands its library the header settings before any pixel data, because the
 * formats store them in that order or the library needs them to lay out the data. renderPage runs
 * pdftoppm and passes the picture to readPpm. A failed ASSERT only returns from the writer, so the
 * calling test carries on unless it checks for fatal failures.
 */
#include "image_fixtures.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine_test_support.h"

namespace enginetest {

// The colours come in the order top left, top right, bottom left, bottom right, and must all have
// as many channels as the first. With an odd size the extra row or column goes to the bottom or
// right: a width of 5 gives 2 columns on the left and 3 on the right.
Raster Raster::quadrants(int width, int height, const std::vector<std::vector<uint8_t>>& colours) {
  Raster r;
  r.width = width;
  r.height = height;
  r.channels = static_cast<int>(colours[0].size());
  r.bits = 8;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto& c = colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
      r.samples.insert(r.samples.end(), c.begin(), c.end());
    }
  return r;
}

const uint8_t* Raster::pixel(int x, int y) const {
  // Below 8 bits each sample still takes a byte here; writers pack them.
  const size_t bytes = static_cast<size_t>(channels) * (bits == 16 ? 2 : 1);
  // Rows have no padding, so a pointer to x = 0 serves as a pointer to the whole row. For 16-bit
  // RGB, 10 pixels wide, pixel (2, 1) starts at (10 + 2) * 6 = byte 72. The pointer is valid only
  // until `samples` changes.
  return &samples[(static_cast<size_t>(y) * width + x) * bytes];
}

void writeJpeg(const std::string& path, const Raster& raster, const JpegStyle& style) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler must be in place before the compressor is created, since creation can
  // already report an error. The standard handler ends the process on a fatal one.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = raster.width;
  info.image_height = raster.height;
  info.input_components = raster.channels;
  info.in_color_space = raster.channels == 1   ? JCS_GRAYSCALE
                        : raster.channels == 3 ? JCS_RGB
                                               : JCS_CMYK;
  // The defaults are derived from in_color_space, so that is set first. This call also resets the
  // marker flags, so the overrides below must follow it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (raster.channels == 4) info.write_Adobe_marker = style.adobeMarker;
  // The resolution is stored in the JFIF header, so a CMYK file gets that header only when a
  // resolution is asked for.
  info.write_JFIF_header = raster.channels != 4 || style.dpi > 0;
  if (style.dpi > 0) {
    info.density_unit = 1;
    info.X_density = info.Y_density = static_cast<UINT16>(style.dpi);
  }
  jpeg_start_compress(&info, TRUE);
  if (!style.exif.empty()) {
    // The explicit length keeps the two zero bytes that end the Exif signature; a plain literal
    // would stop before them. Extra markers may be written only after compression has started and
    // before the first scanline.
    const std::string app1 = std::string("Exif\0\0", 6) + style.exif;
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.data()),
                      static_cast<unsigned>(app1.size()));
  }
  if (!style.icc.empty())
    jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(style.icc.data()),
                           static_cast<unsigned>(style.icc.size()));
  std::vector<uint8_t> row(static_cast<size_t>(raster.width) * raster.channels);
  while (info.next_scanline < info.image_height) {
    const uint8_t* in = raster.pixel(0, static_cast<int>(info.next_scanline));
    // CMYK files carrying the Adobe marker conventionally store ink inverted, so a sample of 40 is
    // written as 215. Without the marker the samples go out as they are.
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = raster.channels == 4 && style.adobeMarker ? 255 - in[i] : in[i];
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

void writePng(const std::string& path, const Raster& raster, const PngStyle& style) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // No handlers are given and no setjmp is made, so an error inside libpng ends the process
  // instead of returning here.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  int type = PNG_COLOR_TYPE_GRAY;
  // A palette image takes one channel of colour indices; with 3 or 4 channels the later lines
  // override the palette type.
  if (style.palette) type = PNG_COLOR_TYPE_PALETTE;
  if (!style.palette && raster.channels == 2) type = PNG_COLOR_TYPE_GRAY_ALPHA;
  if (raster.channels == 3) type = PNG_COLOR_TYPE_RGB;
  if (raster.channels == 4) type = PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, raster.width, raster.height, raster.bits, type,
               style.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  // Bytes are taken in threes and an incomplete last triple is dropped: 7 bytes give 2 colours.
  for (size_t i = 0; i + 2 < style.colours.size(); i += 3)
    colours.push_back({style.colours[i], style.colours[i + 1], style.colours[i + 2]});
  if (style.palette) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  // The alphas belong to palette entries in order; entries beyond the end of the list stay opaque.
  if (!style.alphas.empty())
    png_set_tRNS(png, info, style.alphas.data(), static_cast<int>(style.alphas.size()), nullptr);
  if (style.dpi > 0) {
    // PNG stores pixels per metre as an integer, so the value is rounded: 72 dpi is 2834.6 and
    // becomes 2835.
    const auto ppm = static_cast<png_uint_32>(style.dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, ppm, ppm, PNG_RESOLUTION_METER);
  }
  if (!style.icc.empty())
    png_set_iCCP(png, info, "profile", 0, reinterpret_cast<png_const_bytep>(style.icc.data()),
                 static_cast<png_uint_32>(style.icc.size()));
  png_write_info(png, info);
  // Rows: samples packed to the bit depth below 8 bits.
  const size_t rowBytes =
      (static_cast<size_t>(raster.width) * raster.channels * raster.bits + 7) / 8;
  // All rows are built first because an interlaced image is written in several passes over the
  // same rows. They start at zero, which the OR below depends on.
  std::vector<std::vector<uint8_t>> rows(raster.height, std::vector<uint8_t>(rowBytes));
  for (int y = 0; y < raster.height; ++y) {
    if (raster.bits >= 8) {
      // PNG also wants the high byte first, so 16-bit rows are copied without swapping.
      std::copy_n(raster.pixel(0, y), rowBytes, rows[y].begin());
      continue;
    }
    for (int x = 0; x < raster.width; ++x) {
      const int value = raster.pixel(x, y)[0];
      const int bit = x * raster.bits;
      // The first pixel goes into the highest bits. With 2 bits per sample, x = 5 starts at bit
      // 10, which is byte 1 with a shift of 8 - 2 - 2 = 4. Values must fit the bit depth, or they
      // would spill into a neighbour.
      rows[y][bit / 8] |= static_cast<uint8_t>(value << (8 - raster.bits - bit % 8));
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// The pixel layout is chosen in this order: tiles, separate planes, packed one-bit rows, then
// plain interleaved rows. The raster's channel count must already include any alpha, since it
// becomes the samples per pixel.
void writeTiff(const std::string& path, const Raster& raster, const TiffStyle& style) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, raster.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, raster.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, raster.channels);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, raster.bits);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, style.photometric);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, style.compression);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
               style.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  if (style.tile > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, style.tile);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, style.tile);
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
                 style.rowsPerStrip > 0 ? style.rowsPerStrip : raster.height);
  }
  if (style.photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
  if (style.alpha) {
    // This only labels the alpha. The samples are written unchanged, so for the associated kind
    // the raster must already hold multiplied colours.
    uint16_t kind = style.premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  if (style.dpi > 0) {
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(style.dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(style.dpi));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  const size_t bytesPerSample = raster.bits == 16 ? 2 : 1;
  const size_t pixelBytes = raster.channels * bytesPerSample;
  // One sample (or pixel) in the byte order libtiff takes: the machine's.
  auto put = [&](uint8_t* out, int x, int y, int channel) {
    const uint8_t* in = raster.pixel(x, y) + channel * bytesPerSample;
    // A negative channel means the whole pixel; otherwise a single sample is copied.
    const size_t n = channel < 0 ? pixelBytes : bytesPerSample;
    if (channel < 0) in = raster.pixel(x, y);
    std::copy_n(in, n, out);
    // Turns the raster's high byte first into low byte first: 12 34 becomes 34 12.
    if (bytesPerSample == 2)
      for (size_t i = 0; i + 1 < n; i += 2) std::swap(out[i], out[i + 1]);
  };
  if (style.tile > 0) {
    std::vector<uint8_t> tile(static_cast<size_t>(style.tile) * style.tile * pixelBytes);
    for (int ty = 0; ty < raster.height; ty += style.tile)
      for (int tx = 0; tx < raster.width; tx += style.tile) {
        // Tiles at the right and bottom edges are only partly covered, so the buffer is cleared to
        // keep the previous tile's pixels out of the padding. With tiles of 16, a raster 20 wide
        // fills just 4 columns of its second tile.
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = ty; y < std::min(raster.height, ty + style.tile); ++y)
          for (int x = tx; x < std::min(raster.width, tx + style.tile); ++x)
            put(&tile[((y - ty) * style.tile + (x - tx)) * pixelBytes], x, y, -1);
        ASSERT_GE(TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0), 0);
      }
  } else if (style.planes) {
    std::vector<uint8_t> row(static_cast<size_t>(raster.width) * bytesPerSample);
    // Each plane has strips of its own, so one channel is written from top to bottom before the
    // next begins.
    for (int channel = 0; channel < raster.channels; ++channel)
      for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) put(&row[x * bytesPerSample], x, y, channel);
        ASSERT_EQ(1, TIFFWriteScanline(tiff, row.data(), y, static_cast<uint16_t>(channel)));
      }
  } else if (raster.bits == 1) {
    // One-bit samples (0 or 1, one per byte in the raster) packed, first
    // pixel in the highest bit.
    std::vector<uint8_t> row((raster.width + 7) / 8);
    for (int y = 0; y < raster.height; ++y) {
      // Bits are only ever set below, so the previous row must be cleared first. Pixel 10 then
      // sets 0x80 >> 2 = 0x20 in byte 1.
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < raster.width; ++x)
        if (raster.pixel(x, y)[0] != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      ASSERT_EQ(1, TIFFWriteScanline(tiff, row.data(), y, 0));
    }
  } else {
    std::vector<uint8_t> row(static_cast<size_t>(raster.width) * pixelBytes);
    for (int y = 0; y < raster.height; ++y) {
      for (int x = 0; x < raster.width; ++x) put(&row[x * pixelBytes], x, y, -1);
      ASSERT_EQ(1, TIFFWriteScanline(tiff, row.data(), y, 0));
    }
  }
  // Closing writes the last strip and the directory; a reader finds no image without them.
  TIFFClose(tiff);
}

// The raster must hold one byte per pixel, an index into `colours`, which lists RGB triples. A
// negative `transparent` means that no index is transparent.
void writeGif(const std::string& path, const Raster& raster, const std::vector<uint8_t>& colours,
              int transparent, bool interlaced) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  // giflib accepts only colour maps whose size is a power of two, so the full 256 entries are used
  // and those not given stay black.
  std::vector<GifColorType> table(256);
  for (size_t i = 0; i * 3 + 2 < colours.size(); ++i)
    table[i] = {colours[i * 3], colours[i * 3 + 1], colours[i * 3 + 2]};
  ColorMapObject* map = GifMakeMapObject(256, table.data());
  // The graphics control extension exists only in GIF89a, and the version has to be chosen before
  // the screen descriptor is written.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, raster.width, raster.height, 8, 0, map);
  if (transparent >= 0) {
    // The first byte switches transparency on and the last names the index. The block applies to
    // the image that follows, so it goes before the image descriptor.
    const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, 0, 0, raster.width, raster.height, interlaced, nullptr);
  std::vector<int> order;
  // giflib stores lines in the order they arrive, so interlacing is done here. For 8 rows the
  // order is 0, 4, 2, 6, 1, 3, 5, 7.
  if (interlaced) {
    for (int pass = 0; pass < 4; ++pass)
      for (int y = (int[]){0, 4, 2, 1}[pass]; y < raster.height; y += (int[]){8, 8, 4, 2}[pass])
        order.push_back(y);
  } else {
    for (int y = 0; y < raster.height; ++y) order.push_back(y);
  }
  for (int y : order) EGifPutLine(gif, const_cast<GifPixelType*>(raster.pixel(0, y)), raster.width);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
}

// Returns the bare 26-byte TIFF block; writeJpeg puts the Exif signature in front of it. The
// lengths are explicit because the literals contain zero bytes.
std::string exifOrientation(int orientation) {
  // Little-endian TIFF header, one directory with one SHORT entry.
  std::string exif("II*\0\x08\0\0\0", 8);
  exif += std::string("\x01\0", 2);                    // one entry
  exif += std::string("\x12\x01\x03\0\x01\0\0\0", 8);  // orientation, SHORT, 1
  // The value field is four bytes, low byte first, so orientation 6 becomes 06 00 00 00 together
  // with the padding below.
  exif += static_cast<char>(orientation);
  exif += std::string("\0\0\0", 3);
  exif += std::string("\0\0\0\0", 4);  // no next directory
  return exif;
}

Raster renderPage(const std::string& pdf, int page, int dpi) {
  // Antialiasing is off so that edges keep pure colours instead of blends. Equal first and last
  // pages limit the output to one picture, which goes to standard output as no file name is given.
  const std::string ppm =
      run("pdftoppm -aa no -aaVector no -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
          " -l " + std::to_string(page) + " '" + pdf + "'");
  return readPpm(ppm);
}

Raster readPpm(const std::string& ppm) {
  Raster r;
  // "P6\n<width> <height>\n255\n" then RGB triples.
  int maxval = 0, consumed = 0;
  // %n is not counted in the result, so 3 means that both sizes and the maximum were read.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &r.width, &r.height, &maxval, &consumed) != 3) {
    ADD_FAILURE() << "not a PPM picture";
    return r;
  }
  r.channels = 3;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // samples that happen to look like whitespace.
  r.samples.assign(ppm.begin() + consumed + 1, ppm.end());
  EXPECT_EQ(r.samples.size(), static_cast<size_t>(r.width) * r.height * 3);
  return r;
}

// A file that cannot be opened gives an empty string, not a failure.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace enginetest
