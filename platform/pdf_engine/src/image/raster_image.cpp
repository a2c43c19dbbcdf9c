/*
 * Turns an image file into a RasterImage and a RasterImage into PDF objects. loadRasterImage reads
 * the bytes, picks a reader by their first few, and drops a colour profile that does not suit the
 * samples. The JPEG and PNG readers lean on the helpers here for size limits and resolutions, and
 * the PNG reader also for splitting and compressing rows. Later imageXObject builds the image
 * stream with its colour space and masks, and keeps it in the document's cache so that a second
 * use finds it. The size and matrix methods work from the pixel size, resolution and orientation
 * alone, and so need no document.
 */
#include "image/raster_image.h"

#include <qpdf/Pl_Buffer.hh>

#include <cmath>

#include "engine_error.h"
#include "image/image_readers.h"
#include "image/input_file.h"
#include "number_text.h"
#include "output_document.h"

namespace pdfengine {
namespace {

// Where the stored pixel grid's unit square goes in the upright frame, per
// orientation 1..8: X = xu*u + xv*v + x0, Y = yu*u + yv*v + y0 with u along
// the stored rows and v from the last row (0) to the first (1).
struct OrientationMap {
  int xu, xv, x0, yu, yv, y0;
};
// For orientation 6, X = v and Y = 1 - u: the start of the first stored row (u 0, v 1) lands at
// (1, 1), the upper right, and its end (1, 1) at (1, 0), so the row runs down the right side.
constexpr OrientationMap kOrientations[8] = {
    {1, 0, 0, 0, 1, 0},    // 1: as stored
    {-1, 0, 1, 0, 1, 0},   // 2: mirrored left to right
    {-1, 0, 1, 0, -1, 1},  // 3: turned half round
    {1, 0, 0, 0, -1, 1},   // 4: mirrored top to bottom
    {0, -1, 1, -1, 0, 1},  // 5: first row left, first column top
    {0, 1, 0, -1, 0, 1},   // 6: first row right, first column top
    {0, 1, 0, 1, 0, 0},    // 7: first row right, first column bottom
    {0, -1, 1, 1, 0, 0},   // 8: first row left, first column bottom
};

// These orientations exchange width and height. A value outside 1..8 counts as not turned, in step
// with the fallback in unitToNatural.
bool turnedQuarter(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

QPDFObjectHandle name(const char* text) {
  return QPDFObjectHandle::newName(text);
}

// One pair per component; inverted CMYK gives [1 0 1 0 1 0 1 0], so that a sample of 0 reads as
// full ink.
QPDFObjectHandle decodeArray(int components, bool invert) {
  QPDFObjectHandle decode = QPDFObjectHandle::newArray();
  for (int i = 0; i < components; ++i) {
    decode.appendItem(QPDFObjectHandle::newInteger(invert ? 1 : 0));
    decode.appendItem(QPDFObjectHandle::newInteger(invert ? 0 : 1));
  }
  return decode;
}

QPDFObjectHandle deviceSpace(ImageSpace space) {
  switch (space) {
    case ImageSpace::Gray:
      return name("/DeviceGray");
    case ImageSpace::Cmyk:
      return name("/DeviceCMYK");
    default:
      return name("/DeviceRGB");
  }
}

// The samples are already encoded and `filter` merely names the encoding, so the two must agree.
// An empty filter is passed as null, which leaves the stream without a /Filter entry.
QPDFObjectHandle sampleStream(QPDF& pdf, const ImageSamples& samples, int width, int height,
                              QPDFObjectHandle colourSpace) {
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
  stream.replaceStreamData(
      samples.data,
      samples.filter.empty() ? QPDFObjectHandle::newNull() : name(samples.filter.c_str()),
      QPDFObjectHandle::newNull());
  // The handle refers to the stream's own dictionary, so the keys set through it land in the
  // stream.
  QPDFObjectHandle dict = stream.getDict();
  dict.replaceKey("/Type", name("/XObject"));
  dict.replaceKey("/Subtype", name("/Image"));
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
  dict.replaceKey("/ColorSpace", colourSpace);
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(samples.bitsPerComponent));
  return stream;
}

QPDFObjectHandle colourSpaceOf(QPDF& pdf, const RasterImage& image) {
  // A palette holds RGB triples, so a profile or device space for an indexed image describes the
  // palette's colours, not the one-component indexes.
  const ImageSpace base = image.space == ImageSpace::Indexed ? ImageSpace::Rgb : image.space;
  QPDFObjectHandle space = deviceSpace(base);
  if (!image.iccProfile.empty()) {
    // The profile is kept; its colour count must match the samples'.
    const int n = base == ImageSpace::Gray ? 1 : base == ImageSpace::Cmyk ? 4 : 3;
    QPDFObjectHandle profile = QPDFObjectHandle::newStream(&pdf, image.iccProfile);
    profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(n));
    // A reader that cannot use the profile falls back on this space.
    profile.getDict().replaceKey("/Alternate", space);
    space = QPDFObjectHandle::newArray();
    space.appendItem(name("/ICCBased"));
    space.appendItem(profile);
  }
  if (image.space != ImageSpace::Indexed) return space;
  QPDFObjectHandle indexed = QPDFObjectHandle::newArray();
  indexed.appendItem(name("/Indexed"));
  indexed.appendItem(space);
  // PDF wants the highest index here, not the count: 768 palette bytes are 256 colours and give
  // 255.
  indexed.appendItem(QPDFObjectHandle::newInteger(static_cast<int>(image.palette.size() / 3) - 1));
  indexed.appendItem(QPDFObjectHandle::newString(image.palette));
  return indexed;
}

}  // namespace

// Samples per pixel as stored, so an indexed image has 1. Code that needs the number of colours
// behind the indexes must use 3 instead, as loadRasterImage does for the profile.
int RasterImage::components() const {
  switch (space) {
    case ImageSpace::Gray:
    case ImageSpace::Indexed:
      return 1;
    case ImageSpace::Cmyk:
      return 4;
    default:
      return 3;
  }
}

namespace {

// Points per pixel along one axis.
double pointsPerPixel(double res, double otherRes) {
  // At 300 pixels per inch a pixel is 0.24 points, so 600 pixels make 144 points.
  if (res > 0) return 72.0 / res;
  // Only the aspect ratio is known: the first axis keeps 1 pixel = 1 point.
  if (res < 0 && otherRes < 0) return otherRes / res;
  return 1;
}

}  // namespace

double RasterImage::naturalWidth() const {
  const double w = width * pointsPerPixel(resx, resx);
  // `resx` goes in as the other axis, so the height takes up the aspect ratio: with `resx` -2 and
  // `resy` -1 a pixel is 1 point wide and -2 / -1 = 2 points high.
  const double h = height * pointsPerPixel(resy, resx);
  return turnedQuarter(orientation) ? h : w;
}

// The same two sides as in naturalWidth, chosen the other way round. 600 x 300 pixels at 300 per
// inch are 144 x 72 points as stored; with orientation 6 the width becomes 72 and the height 144.
double RasterImage::naturalHeight() const {
  const double w = width * pointsPerPixel(resx, resx);
  const double h = height * pointsPerPixel(resy, resx);
  return turnedQuarter(orientation) ? w : h;
}

Matrix RasterImage::unitToNatural() const {
  // An orientation outside 1..8 is treated as 1, so the table is never read out of bounds.
  const OrientationMap& o =
      kOrientations[(orientation >= 1 && orientation <= 8) ? orientation - 1 : 0];
  const double wn = naturalWidth(), hn = naturalHeight();
  // The sides are those of the turned frame, so the X terms scale by the width and the Y terms by
  // the height. Orientation 6 at 72 x 144 points gives {0, -144, 72, 0, 0, 144}.
  return Matrix{wn * o.xu, hn * o.yu, wn * o.xv, hn * o.yv, wn * o.x0, hn * o.y0};
}

std::unique_ptr<RasterImage> loadRasterImage(const std::string& path, const std::string& shown,
                                             const std::string& expected) {
  std::string bytes = readInputFile(path, shown, "image", kMaxImageFileBytes);

  const std::string type = detectImageType(bytes);
  if (type.empty())
    throw EngineError(
        kErrFile,
        "Image file '" + shown + "' is not an image of a supported type (JPEG, PNG, TIFF or GIF)");
  // "tif" and "jpg" are accepted as other spellings; the comparison is exact, so upper case does
  // not match.
  if (expected != "auto" && expected != type && !(expected == "tif" && type == "tiff") &&
      !(expected == "jpg" && type == "jpeg"))
    throw EngineError(kErrFile, "Image file '" + shown + "' is not of type '" + expected +
                                    "' (its content is " + type + ")");
  std::unique_ptr<RasterImage> image;
  // `bytes` may be moved from because at most one of these tests holds. Each name detectImageType
  // returns needs a branch here, or `image` is still null when its type is set below.
  if (type == "jpeg") image = readJpeg(std::move(bytes), shown);
  if (type == "png") image = readPng(bytes, shown);
  if (type == "tiff") image = readTiff(bytes, shown);
  if (type == "gif") image = readGif(bytes, shown);
  image->type = type;
  image->filename = shown;
  // colourSpaceOf derives the profile's /N from the colour space without looking at the profile,
  // so one of another kind must go here. The image then falls back on its device space.
  if (!profileFits(image->iccProfile,
                   image->space == ImageSpace::Indexed ? 3 : image->components()))
    image->iccProfile.clear();
  return image;
}

// The tests run from left to right, and each bounds the factors of the next product. 16384 x 16384
// is exactly 2^28 pixels and passes with up to 4 bytes a pixel; 20000 x 20000 is refused at any
// depth.
void checkImageSize(const std::string& shown, long long width, long long height,
                    long long bytesPerPixel) {
  if (width <= 0 || height <= 0)
    throw EngineError(kErrFile,
                      "Image file '" + shown + "' is damaged (it declares an empty image)");
  // A side within the pixel limit keeps the products below in range.
  if (width > kMaxImagePixels || height > kMaxImagePixels || width * height > kMaxImagePixels ||
      width * height * bytesPerPixel > kMaxImageSampleBytes)
    throw EngineError(kErrFile, "Image file '" + shown + "' is too large (" + intText(width) +
                                    " x " + intText(height) + " pixels)");
}

std::string detectImageType(const std::string& bytes) {
  auto starts = [&](std::string_view magic) {
    return bytes.size() >= magic.size() && std::string_view(bytes).substr(0, magic.size()) == magic;
  };
  if (starts("\xFF\xD8\xFF")) return "jpeg";
  if (starts("\x89PNG\r\n\x1A\n")) return "png";
  // The lengths are given because these marks contain a zero byte, at which a view made from a
  // plain literal would end. II and MM are the two byte orders, * is classic TIFF and + is
  // BigTIFF.
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)) ||
      starts(std::string_view("II+\0", 4)) || starts(std::string_view("MM\0+", 4)))
    return "tiff";
  if (starts("GIF87a") || starts("GIF89a")) return "gif";
  return {};
}

// The cache key is built from `handle` alone, so within one document a handle must stand for the
// same image throughout.
QPDFObjectHandle imageXObject(OutputDocument& document, const RasterImage& image, int handle) {
  const std::string key = "image:" + intText(handle);
  if (QPDFObjectHandle* known = document.cached(key)) return *known;
  QPDF& pdf = document.pdf();
  QPDFObjectHandle stream =
      sampleStream(pdf, image.pixels, image.width, image.height, colourSpaceOf(pdf, image));
  QPDFObjectHandle dict = stream.getDict();
  if (image.invert) dict.replaceKey("/Decode", decodeArray(image.components(), true));
  if (image.alpha)
    dict.replaceKey(
        "/SMask", sampleStream(pdf, *image.alpha, image.width, image.height, name("/DeviceGray")));
  if (!image.colourKey.empty()) {
    QPDFObjectHandle mask = QPDFObjectHandle::newArray();
    for (int v : image.colourKey) mask.appendItem(QPDFObjectHandle::newInteger(v));
    dict.replaceKey("/Mask", mask);
  }
  document.cache(key, stream);
  return stream;
}

// An ICC header takes 128 bytes and names the colour space in bytes 16 to 19, padded with a space
// for RGB. An empty or cut-off profile therefore never fits.
bool profileFits(const std::string& profile, int components) {
  if (profile.size() < 128) return false;
  const std::string space = profile.substr(16, 4);
  return (components == 1 && space == "GRAY") || (components == 3 && space == "RGB ") ||
         (components == 4 && space == "CMYK");
}

// Files store whole numbers per metre or centimetre, so common resolutions come out slightly off.
// 11811 per metre is 299.9994 and becomes 300; 118 per centimetre is 299.72, too far from a whole
// number, and stays.
double resolutionInInches(double perUnit, double unitsPerInch) {
  const double dpi = perUnit * unitsPerInch;
  const double whole = std::round(dpi);
  return std::abs(dpi - whole) < 0.05 ? whole : dpi;
}

// The first extra sample goes to `alpha` and the others are skipped: with 4 colours and 2 extras
// of one byte, byte 4 of each 6 is kept and byte 5 dropped. Pass a null `alpha` when `extras` is
// 0, or the next pixel's bytes would be taken for alpha.
void splitSamples(const unsigned char* in, size_t width, int colours, int extras,
                  int bytesPerSample, unsigned char* colour, unsigned char* alpha) {
  const size_t colourBytes = static_cast<size_t>(colours) * bytesPerSample;
  const size_t pixel = colourBytes + static_cast<size_t>(extras) * bytesPerSample;
  for (size_t x = 0; x < width; ++x) {
    const unsigned char* p = in + x * pixel;
    std::copy(p, p + colourBytes, colour + x * colourBytes);
    if (alpha != nullptr)
      std::copy(p + colourBytes, p + colourBytes + bytesPerSample, alpha + x * bytesPerSample);
  }
}

// `flate_` writes into `buffer_`, so `buffer_` must be declared first in the class to exist when
// its pointer is taken.
RowCompressor::RowCompressor()
    : buffer_(std::make_unique<Pl_Buffer>("image")),
      flate_(std::make_unique<Pl_Flate>("image flate", buffer_.get(), Pl_Flate::a_deflate)) {}

RowCompressor::~RowCompressor() = default;

void RowCompressor::write(const unsigned char* data, size_t size) {
  flate_->write(data, size);
}

// Finishing flushes the last compressed bytes and completes the buffer, which cannot be fetched
// before that. Call it once, after the last write.
ImageSamples RowCompressor::finish(int bitsPerComponent) {
  flate_->finish();
  return ImageSamples{buffer_->getBufferSharedPointer(), "/FlateDecode", bitsPerComponent};
}

}  // namespace pdfengine
