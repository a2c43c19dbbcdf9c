// Raster images loaded by load_image: what the file says about itself and the
// data that goes into the image XObject, ready to be embedded in any number
// of output documents.
#pragma once

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imported.h"

namespace pdfengine {

class OutputDocument;

enum class ImageSpace { Gray, Rgb, Cmyk, Indexed };

// Pixel data as it is written into an image stream.
struct ImageSamples {
  std::shared_ptr<Buffer> data;
  std::string filter;  // "/DCTDecode", "/FlateDecode" or "" (uncompressed)
  int bitsPerComponent = 8;
};

struct RasterImage {
  std::string filename;  // as the caller gave it
  std::string type;      // "jpeg", "png", "tiff", "gif"
  int width = 0;         // pixels
  int height = 0;
  ImageSpace space = ImageSpace::Rgb;
  ImageSamples pixels;
  bool invert = false;                // samples read inverted (/Decode [1 0 ...])
  std::string palette;                // Indexed: RGB triples of the base space
  std::optional<ImageSamples> alpha;  // soft mask, one grey sample per pixel
  std::vector<int> colourKey;         // /Mask: min max per component
  std::string iccProfile;             // embedded profile, empty when none
  double resx = 0;                    // pixels per inch; 0 unknown, < 0 aspect only
  double resy = 0;
  int orientation = 1;  // 1..8 as in TIFF and Exif: how the pixels are to be turned
  int strips = 1;
  std::optional<Placement> lastPlacement;

  int components() const;
  // Natural size in points: the pixel size at the file's resolution (72 dpi
  // when unknown), turned as the orientation asks.
  double naturalWidth() const;
  double naturalHeight() const;
  // Maps the unit square of image space to the upright natural-size frame.
  Matrix unitToNatural() const;
};

// Reads an image file; the type is found from the content. `expected` is
// "auto" or a type name the content must match. Throws EngineError naming
// `shown` when the file is unreadable, damaged or of a kind not supported.
std::unique_ptr<RasterImage> loadRasterImage(const std::string& path, const std::string& shown,
                                             const std::string& expected);

// Limits that keep a hostile file from taking the machine's memory.
constexpr long long kMaxImagePixels = 1LL << 28;       // 268 million pixels
constexpr long long kMaxImageSampleBytes = 1LL << 30;  // decoded samples
constexpr long long kMaxImageFileBytes = 1LL << 30;

// The image XObject of `image` in `document`, made on first use.
QPDFObjectHandle imageXObject(OutputDocument& document, const RasterImage& image, int handle);

}  // namespace pdfengine
