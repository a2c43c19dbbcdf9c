// Image files with known pixels for the image tests, written with the same
// libraries a scanner or a photo program would use (libjpeg, libpng,
// libtiff), and the rendered pages read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

// Samples row by row, pixel by pixel; 16-bit samples big-endian, samples of
// fewer than 8 bits one to a byte.
struct Raster {
  int width = 0;
  int height = 0;
  int channels = 3;
  int bits = 8;
  std::vector<uint8_t> samples;

  // An 8-bit raster of four quadrants, each filled with one of `colours`
  // (upper left, upper right, lower left, lower right).
  static Raster quadrants(int width, int height, const std::vector<std::vector<uint8_t>>& colours);
  const uint8_t* pixel(int x, int y) const;
};

struct JpegStyle {
  bool adobeMarker = false;  // CMYK stored inverted with an Adobe marker
  int dpi = 0;               // JFIF density, 0 for none
  std::string exif;          // APP1 content after "Exif\0\0"
  std::string icc;
};
void writeJpeg(const std::string& path, const Raster& raster, const JpegStyle& style = {});

struct PngStyle {
  bool palette = false;          // raster holds palette indexes (channels 1)
  std::vector<uint8_t> colours;  // palette RGB triples
  std::vector<uint8_t> alphas;   // palette transparency
  double dpi = 0;
  std::string icc;
  bool interlaced = false;
};
void writePng(const std::string& path, const Raster& raster, const PngStyle& style = {});

struct TiffStyle {
  int photometric = 2;   // RGB
  int compression = 1;   // none
  int rowsPerStrip = 0;  // 0: one strip
  int dpi = 0;
  bool alpha = false;          // last channel is alpha
  bool premultiplied = false;  // ... with the colours multiplied by it
  int tile = 0;                // tile size (a multiple of 16); 0: strips
  bool planes = false;         // each sample in a plane of its own
};
void writeTiff(const std::string& path, const Raster& raster, const TiffStyle& style = {});

// A GIF of palette indexes (channels 1, bits 8); `transparent` -1 for none.
void writeGif(const std::string& path, const Raster& raster, const std::vector<uint8_t>& colours,
              int transparent, bool interlaced);

// An Exif block (after "Exif\0\0") with just an orientation tag.
std::string exifOrientation(int orientation);

// A binary PPM (P6) picture.
Raster readPpm(const std::string& ppm);

// The first page of a PDF rendered at 72 dpi without anti-aliasing, as RGB.
Raster renderPage(const std::string& pdf, int page = 1, int dpi = 72);

// The contents of a file.
std::string fileBytes(const std::string& path);

}  // namespace enginetest
