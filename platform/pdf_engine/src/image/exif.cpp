// The few Exif fields that steer placing a JPEG image: orientation and
// resolution, from the first image directory. Every read is bounds-checked:
// a damaged block is ignored, not trusted.
#include <cstdint>

#include "image/image_readers.h"

namespace pdfengine {
namespace {

class ExifReader {
 public:
  ExifReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  bool header() {
    if (size_ < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I')
      little_ = true;
    else if (data_[0] == 'M' && data_[1] == 'M')
      little_ = false;
    else
      return false;
    return u16(2) == 42;
  }
  bool has(size_t offset, size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  uint32_t u16(size_t offset) const {
    if (!has(offset, 2)) return 0;
    const unsigned char* p = data_ + offset;
    return little_ ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
  }
  uint32_t u32(size_t offset) const {
    if (!has(offset, 4)) return 0;
    return little_ ? u16(offset) | (u16(offset + 2) << 16) : (u16(offset) << 16) | u16(offset + 2);
  }

 private:
  const unsigned char* data_;
  size_t size_;
  bool little_ = true;
};

constexpr uint32_t kShort = 3, kRational = 5;

}  // namespace

void readExif(const unsigned char* data, size_t size, RasterImage& image) {
  ExifReader exif(data, size);
  if (!exif.header()) return;
  const size_t directory = exif.u32(4);
  if (!exif.has(directory, 2)) return;
  const uint32_t count = exif.u16(directory);
  double xres = 0, yres = 0;
  uint32_t unit = 2;  // inches when the block does not say
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = directory + 2 + 12 * static_cast<size_t>(i);
    if (!exif.has(entry, 12)) return;
    const uint32_t tag = exif.u16(entry), type = exif.u16(entry + 2);
    if (type == kShort && (tag == 0x0112 || tag == 0x0128)) {
      const uint32_t value = exif.u16(entry + 8);
      if (tag == 0x0112 && value >= 1 && value <= 8) image.orientation = static_cast<int>(value);
      if (tag == 0x0128) unit = value;
    } else if (type == kRational && (tag == 0x011A || tag == 0x011B)) {
      const size_t at = exif.u32(entry + 8);
      if (!exif.has(at, 8)) continue;
      const uint32_t numerator = exif.u32(at), denominator = exif.u32(at + 4);
      if (denominator == 0) continue;
      (tag == 0x011A ? xres : yres) = static_cast<double>(numerator) / denominator;
    }
  }
  // The JFIF header wins where it gives a resolution of its own.
  const double perInch = unit == 3 ? 2.54 : unit == 2 ? 1 : 0;
  if (perInch > 0 && image.resx <= 0 && xres > 0 && yres > 0) {
    image.resx = resolutionInInches(xres, perInch);
    image.resy = resolutionInInches(yres, perInch);
  }
}

}  // namespace pdfengine
