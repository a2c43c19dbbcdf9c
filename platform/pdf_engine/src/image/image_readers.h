// The readers of the image formats and what they share.
#pragma once

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <memory>
#include <string>

#include "image/raster_image.h"

namespace pdfengine {

// "jpeg", "png", "tiff", "gif" from the first bytes of a file; "" for anything else.
std::string detectImageType(const std::string& bytes);

// Each reader throws EngineError naming `shown` for damaged or unsupported
// content and never reads outside `bytes`.
std::unique_ptr<RasterImage> readJpeg(std::string bytes, const std::string& shown);
std::unique_ptr<RasterImage> readPng(const std::string& bytes, const std::string& shown);
std::unique_ptr<RasterImage> readTiff(const std::string& bytes, const std::string& shown);
std::unique_ptr<RasterImage> readGif(const std::string& bytes, const std::string& shown);

// Whether an ICC profile describes the colour space of `components`
// colours (grey, RGB, CMYK); a profile that does not is left out.
bool profileFits(const std::string& profile, int components);

// Fails unless the image has pixels and stays within the memory limits.
void checkImageSize(const std::string& shown, long long width, long long height,
                    long long bytesPerPixel);

// A resolution in pixels per inch from a file's own unit. Metric units
// rarely give whole numbers (144 dpi is stored as 5669 pixels per metre,
// 143.99 dpi): within 0.05 of a whole number the whole number is taken.
double resolutionInInches(double perUnit, double unitsPerInch);

// Orientation and resolution found in an Exif block (the TIFF structure
// after "Exif\0\0"); fields the block lacks are left as they are.
void readExif(const unsigned char* data, size_t size, RasterImage& image);

// Splits one row of interleaved 8- or 16-bit samples (`colours` colour
// samples, then `extras` further ones per pixel) into the colour samples and,
// when `alpha` is not null, the first extra sample.
void splitSamples(const unsigned char* in, size_t width, int colours, int extras,
                  int bytesPerSample, unsigned char* colour, unsigned char* alpha);

// Compresses decoded rows with Flate as they come, so that only the
// compressed image is held in memory.
class RowCompressor {
 public:
  RowCompressor();
  ~RowCompressor();
  void write(const unsigned char* data, size_t size);
  ImageSamples finish(int bitsPerComponent);

 private:
  std::unique_ptr<Pl_Buffer> buffer_;
  std::unique_ptr<Pl_Flate> flate_;
};

}  // namespace pdfengine
