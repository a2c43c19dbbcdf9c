// TIFF through libtiff (first image of the file): grey, RGB, CMYK and
// palette images in every compression libtiff decodes, in strips or tiles,
// interleaved or in planes. The samples are decoded and compressed again
// with Flate; an alpha channel becomes a soft mask.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine_error.h"
#include "image/image_readers.h"
#include "number_text.h"

namespace pdfengine {
namespace {

// State that libtiff hands back to the callbacks below. The bytes are borrowed, not copied, so the
// string has to outlive the TIFF handle; the offset is the one read position that reading and
// seeking share.
struct MemoryFile {
  const std::string* bytes;
  toff_t offset = 0;
  std::string error;
};

// Gives out at most what lies between the offset and the end, so a request there comes back short:
// with 10 bytes and the offset at 8, asking for 4 yields 2. From an offset at or past the end it
// returns 0.
tmsize_t readMemory(thandle_t handle, void* out, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  const toff_t available =
      file->offset < file->bytes->size() ? file->bytes->size() - file->offset : 0;
  const toff_t n = std::min<toff_t>(available, static_cast<toff_t>(size));
  std::memcpy(out, file->bytes->data() + file->offset, n);
  file->offset += n;
  return static_cast<tmsize_t>(n);
}

// The source is read-only, so a write is answered with the error value.
tmsize_t writeMemory(thandle_t, void*, tmsize_t) {
  return -1;
}

// A position past the end is accepted, and readMemory then finds nothing available. Offsets are
// unsigned, so a step backwards arrives as a huge number and comes out right by wrapping around.
toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  toff_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->bytes->size() : 0;
  file->offset = base + offset;
  return file->offset;
}

// There is nothing to release, because the bytes belong to the caller of readTiff.
int closeMemory(thandle_t) {
  return 0;
}

toff_t sizeMemory(thandle_t handle) {
  return static_cast<MemoryFile*>(handle)->bytes->size();
}

int mapMemory(thandle_t handle, void** base, toff_t* size) {
  auto* file = static_cast<MemoryFile*>(handle);
  *base = const_cast<char*>(file->bytes->data());
  *size = file->bytes->size();
  return 1;
}

void unmapMemory(thandle_t, void*, toff_t) {}

// Keeps the first message, the one nearest to the cause, cut to 511 characters. Returning 1 tells
// libtiff that the message is dealt with, so it does not go on to the process-wide handler.
int recordError(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* file = static_cast<MemoryFile*>(user);
  if (file->error.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    file->error = text;
  }
  return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
  return 1;
}

// Owns the open options and the TIFF, so that an exception thrown anywhere in readTiff still
// releases both. The TIFF is closed before the options are freed; it is null when opening failed.
struct TiffHandle {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFF* tiff = nullptr;
  ~TiffHandle() {
    if (tiff != nullptr) TIFFClose(tiff);
    TIFFOpenOptionsFree(options);
  }
};

// The message recorded from libtiff takes precedence over `what`, which is the text for failures
// libtiff did not report itself.
[[noreturn]] void damaged(const std::string& shown, const MemoryFile& file, const char* what) {
  throw EngineError(kErrFile, "TIFF image file '" + shown + "' is damaged (" +
                                  (file.error.empty() ? std::string(what) : file.error) + ")");
}

[[noreturn]] void unsupported(const std::string& shown, const std::string& what) {
  throw EngineError(kErrFile, "TIFF image file '" + shown + "' is not supported (" + what + ")");
}

// Divides colour samples by their alpha (8 or 16 bits, big-endian).
void unblend(unsigned char* colour, const unsigned char* alpha, size_t width, int colours,
             int bytesPerSample) {
  // Sample value of full opacity. The arithmetic below fits 32 bits even at 16 bits per sample:
  // 65535 * 65535 + 32767 is 4294868992, just under 2^32.
  const uint32_t full = bytesPerSample == 2 ? 65535 : 255;
  auto read = [&](const unsigned char* p) -> uint32_t {
    return bytesPerSample == 2 ? (p[0] << 8) | p[1] : p[0];
  };
  for (size_t x = 0; x < width; ++x) {
    const uint32_t a = read(alpha + x * bytesPerSample);
    for (int c = 0; c < colours; ++c) {
      unsigned char* p = colour + (x * colours + c) * bytesPerSample;
      // Adding a / 2 rounds to the nearest value: at 8 bits a colour of 64 under alpha 128 becomes
      // (64 * 255 + 64) / 128 = 128. A colour larger than its alpha is capped at full, and alpha
      // 0, which has no colour to recover, gives 0 instead of a division by zero.
      const uint32_t v = a == 0 ? 0 : std::min<uint32_t>(full, (read(p) * full + a / 2) / a);
      if (bytesPerSample == 2) {
        p[0] = static_cast<unsigned char>(v >> 8);
        p[1] = static_cast<unsigned char>(v & 0xFF);
      } else {
        p[0] = static_cast<unsigned char>(v);
      }
    }
  }
}

// T has to be exactly the type libtiff stores for the tag, because the value is written through an
// untyped variable argument; a narrower T would be overrun.
template <class T>
T field(TIFF* tiff, ttag_t tag, T fallback) {
  T value = fallback;
  if (TIFFGetFieldDefaulted(tiff, tag, &value) != 1) return fallback;
  return value;
}

// Tiles are bounded like the image itself: the tiles that cover the image
// stay within the image limits. (Strips are never longer than the image.)
void checkTileSize(const std::string& shown, uint32_t tileWidth, uint32_t tileHeight,
                   uint32_t width, uint32_t height, size_t pixelBits) {
  // In 64 bits from the start: a tile side near 2^32 must not wrap the sum.
  const long long coveredWidth =
      (static_cast<long long>(width) + tileWidth - 1) / tileWidth * tileWidth;
  // Rounds up to whole tiles: a height of 1000 with tiles of 256 covers 4 * 256 = 1024 rows. The
  // division needs a tile side above 0, which the caller checks first.
  const long long coveredHeight =
      (static_cast<long long>(height) + tileHeight - 1) / tileHeight * tileHeight;
  // Each side is below 2^33, so a side within the pixel limit keeps the
  // products below in range.
  if (coveredWidth > kMaxImagePixels || coveredHeight > kMaxImagePixels ||
      coveredWidth * coveredHeight > kMaxImagePixels ||
      coveredWidth * coveredHeight * static_cast<long long>(pixelBits) / 8 > kMaxImageSampleBytes)
    throw EngineError(kErrFile, "TIFF image file '" + shown + "' is too large (tiles of " +
                                    intText(tileWidth) + " x " + intText(tileHeight) + " pixels)");
}

}  // namespace

// Reads the tags first, settles colour space, alpha and sizes from them, and only then decodes.
// Whatever the layout of the file, the rows reach the compressors through `emit`, from top to
// bottom.
std::unique_ptr<RasterImage> readTiff(const std::string& bytes, const std::string& shown) {
  // Declared before the handle and so destroyed after it, because closing the TIFF still calls
  // back with this object.
  MemoryFile file{&bytes, 0, {}};
  TiffHandle handle;
  // The handlers are set before opening, so that errors in the header are recorded too, and they
  // belong to this handle alone, so files read at the same time do not mix their messages.
  TIFFOpenOptionsSetErrorHandlerExtR(handle.options, recordError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(handle.options, ignoreWarning, nullptr);
  // Caps a single allocation inside libtiff, so a false count in a tag cannot demand any amount of
  // memory.
  TIFFOpenOptionsSetMaxSingleMemAlloc(handle.options, static_cast<tmsize_t>(kMaxImageSampleBytes));
  // The "m" in the mode turns memory mapping off, so libtiff fetches its data through readMemory
  // and seekMemory.
  handle.tiff = TIFFClientOpenExt(shown.c_str(), "rm", &file, readMemory, writeMemory, seekMemory,
                                  closeMemory, sizeMemory, mapMemory, unmapMemory, handle.options);
  if (handle.tiff == nullptr) damaged(shown, file, "cannot read its header");
  TIFF* tiff = handle.tiff;

  uint32_t width = 0, height = 0;
  if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
      TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1)
    damaged(shown, file, "no image size");
  const uint16_t bits = field<uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
  const uint16_t samples = field<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  const uint16_t planar = field<uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // A file without this tag is taken as RGB from three samples upwards and otherwise as grey with
  // 0 as black.
  uint16_t photometric = 0;
  if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
    photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  const uint16_t compression = field<uint16_t>(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);

  auto image = std::make_unique<RasterImage>();
  int colours = 0;
  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
      // The samples stay as they are and only the flag records that 0 means white; the rest is the
      // same as for black-is-zero grey.
      image->invert = true;
      [[fallthrough]];
    case PHOTOMETRIC_MINISBLACK:
      image->space = ImageSpace::Gray;
      colours = 1;
      break;
    case PHOTOMETRIC_RGB:
      image->space = ImageSpace::Rgb;
      colours = 3;
      break;
    case PHOTOMETRIC_YCBCR:
      // JPEG-compressed YCbCr is handed out as RGB by libtiff's codec.
      if (compression != COMPRESSION_JPEG) unsupported(shown, "YCbCr samples");
      // Has to come before the scanline and tile sizes are asked for and before any data is
      // decoded, since it changes what the codec delivers and how large that is.
      TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      image->space = ImageSpace::Rgb;
      colours = 3;
      break;
    case PHOTOMETRIC_SEPARATED:
      if (field<uint16_t>(tiff, TIFFTAG_INKSET, INKSET_CMYK) != INKSET_CMYK || samples < 4)
        unsupported(shown, "separations other than CMYK");
      image->space = ImageSpace::Cmyk;
      colours = 4;
      break;
    case PHOTOMETRIC_PALETTE: {
      image->space = ImageSpace::Indexed;
      colours = 1;
      uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      if (bits > 8 || TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) != 1)
        damaged(shown, file, "no usable colour map");
      // One entry for each value a sample can take, three bytes each: 4 bits give 16 entries and
      // 48 bytes. TIFF colour maps hold 16-bit values, of which the high byte is kept, so 65535
      // becomes 255.
      for (int i = 0; i < (1 << bits); ++i) {
        image->palette += static_cast<char>(red[i] >> 8);
        image->palette += static_cast<char>(green[i] >> 8);
        image->palette += static_cast<char>(blue[i] >> 8);
      }
      break;
    }
    default:
      unsupported(shown, "photometric interpretation " + intText(photometric));
  }
  if (samples < colours) damaged(shown, file, "fewer samples than colours");
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
    unsupported(shown, intText(bits) + "-bit samples");
  const int extras = samples - colours;
  // Splitting samples and dividing by alpha both work on whole bytes.
  if (extras > 0 && bits < 8) unsupported(shown, "extra samples with fewer than 8 bits");
  const int bytesPerSample = bits == 16 ? 2 : 1;
  // Stands before the casts to int and before the buffers sized from width and height. Samples of
  // 1, 2 or 4 bits are counted as a full byte here.
  checkImageSize(shown, width, height, static_cast<long long>(samples) * bytesPerSample);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);

  // An alpha channel: the first extra sample, when the file says so.
  bool hasAlpha = false;
  // The array of kinds remains libtiff's own. Only its first entry is looked at; extra samples of
  // another kind are split off and give no mask.
  uint16_t extraCount = 0;
  uint16_t* extraKinds = nullptr;
  if (extras > 0 && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 &&
      extraCount > 0)
    hasAlpha = extraKinds[0] == EXTRASAMPLE_ASSOCALPHA || extraKinds[0] == EXTRASAMPLE_UNASSALPHA;
  // Colours multiplied by alpha (associated alpha) are divided back, as a
  // soft mask expects them unblended.
  const bool premultiplied = hasAlpha && extraKinds[0] == EXTRASAMPLE_ASSOCALPHA;

  // The profile's memory belongs to libtiff, so it is copied while the TIFF is open.
  uint32_t profileSize = 0;
  void* profile = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileSize, &profile) == 1 && profile != nullptr)
    image->iccProfile.assign(static_cast<const char*>(profile), profileSize);
  image->orientation = field<uint16_t>(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  if (image->orientation < 1 || image->orientation > 8) image->orientation = 1;
  float xres = 0, yres = 0;
  if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres) == 1 &&
      TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres) == 1 && xres > 0 && yres > 0) {
    const uint16_t unit = field<uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) {
      const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1;
      image->resx = resolutionInInches(xres, perInch);
      image->resy = resolutionInInches(yres, perInch);
    } else if (xres != yres) {
      // Without a unit only the ratio of the two means something, so unequal values are stored
      // negated: 2 and 1 become -2 and -1. Equal ones leave the defaults in place.
      image->resx = -xres;
      image->resy = -yres;
    }
  }
  image->strips =
      static_cast<int>(TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff));

  // Rows of interleaved samples as libtiff decodes them.
  const size_t rowBytes = (static_cast<size_t>(width) * samples * bits + 7) / 8;
  // Rounded up to whole bytes, as rows start on a byte: 10 pixels of 1 bit take (10 + 7) / 8 = 2
  // bytes.
  const size_t colourRowBytes = (static_cast<size_t>(width) * colours * bits + 7) / 8;
  std::vector<unsigned char> whole;  // tiled or planar files only
  // TIFFReadScanline writes a full scanline by libtiff's own reckoning, so the buffer takes the
  // larger of the two sizes.
  std::vector<unsigned char> row(std::max<size_t>(rowBytes, TIFFScanlineSize(tiff)));
  std::vector<unsigned char> colour(colourRowBytes),
      alpha(static_cast<size_t>(width) * bytesPerSample);
  RowCompressor pixels, mask;

  std::vector<unsigned char> swapped(bits == 16 ? rowBytes : 0);
  // Takes one row of rowBytes interleaved bytes, puts it in PDF byte order, separates colour from
  // alpha and compresses both. Rows have to come in image order, because they are appended to the
  // compressed data.
  auto emit = [&](const unsigned char* in) {
    if (bits == 16 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
      // Decoded 16-bit samples are in the machine's byte order; PDF wants
      // them big-endian.
      for (size_t i = 0; i + 1 < rowBytes; i += 2) {
        swapped[i] = in[i + 1];
        swapped[i + 1] = in[i];
      }
      in = swapped.data();
    }
    // Without extra samples the row is all colour, so colourRowBytes equals rowBytes and nothing
    // needs splitting.
    if (extras == 0) {
      pixels.write(in, colourRowBytes);
      return;
    }
    splitSamples(in, width, colours, extras, bytesPerSample, colour.data(),
                 hasAlpha ? alpha.data() : nullptr);
    // Runs after the byte swap, as unblend reads 16-bit samples as big-endian.
    if (premultiplied) unblend(colour.data(), alpha.data(), width, colours, bytesPerSample);
    pixels.write(colour.data(), colour.size());
    if (hasAlpha) mask.write(alpha.data(), alpha.size());
  };

  if (TIFFIsTiled(tiff)) {
    if (planar != PLANARCONFIG_CONTIG) unsupported(shown, "tiles in separate planes");
    // A missing tag leaves 0, which is refused below before checkTileSize divides by it.
    uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const size_t pixelBits = static_cast<size_t>(samples) * bits;
    // A tile row has to fill whole bytes, since tiles are placed with memcpy: 1-bit tiles 12
    // pixels wide are refused, 16 pixels wide take 2 bytes.
    if (tileWidth == 0 || tileHeight == 0 || (tileWidth * pixelBits) % 8 != 0)
      damaged(shown, file, "bad tile size");
    checkTileSize(shown, tileWidth, tileHeight, width, height, pixelBits);
    whole.resize(rowBytes * height);
    std::vector<unsigned char> tile(TIFFTileSize(tiff));
    const size_t tileRowBytes = tileWidth * pixelBits / 8;
    for (uint32_t ty = 0; ty < height; ty += tileHeight) {
      for (uint32_t tx = 0; tx < width; tx += tileWidth) {
        if (TIFFReadTile(tiff, tile.data(), tx, ty, 0, 0) < 0)
          damaged(shown, file, "a tile cannot be read");
        const size_t left = tx * pixelBits / 8;
        // The last tile in a row may reach past the image, and its surplus is cut off. For 8-bit
        // grey 100 pixels wide with tiles of 64, the second tile starts at byte 64 and gives
        // min(64, 36) = 36 bytes.
        const size_t copy = std::min(tileRowBytes, rowBytes - left);
        for (uint32_t y = 0; y < tileHeight && ty + y < height; ++y)
          std::memcpy(&whole[(ty + y) * rowBytes + left], &tile[y * tileRowBytes], copy);
      }
    }
    // Rows run across several tiles, so none is sent on until all tiles are in place.
    for (uint32_t y = 0; y < height; ++y) emit(&whole[y * rowBytes]);
  } else if (planar == PLANARCONFIG_SEPARATE && samples > 1) {
    // Plane after plane, interleaved here.
    if (bits < 8) unsupported(shown, "separate planes with fewer than 8 bits");
    // A finished row needs a sample from each plane, and the planes follow one another in the
    // file, so the whole image is held until the last one is read.
    whole.resize(rowBytes * height);
    std::vector<unsigned char> plane(static_cast<size_t>(width) * bytesPerSample);
    for (uint16_t s = 0; s < samples; ++s) {
      for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, plane.data(), y, s) < 0)
          damaged(shown, file, "a row cannot be read");
        for (uint32_t x = 0; x < width; ++x)
          std::memcpy(
              &whole[y * rowBytes + (static_cast<size_t>(x) * samples + s) * bytesPerSample],
              &plane[static_cast<size_t>(x) * bytesPerSample], bytesPerSample);
      }
    }
    for (uint32_t y = 0; y < height; ++y) emit(&whole[y * rowBytes]);
  } else {
    // Also serves files marked as planar that have a single sample, where both layouts are the
    // same. One row buffer is enough here.
    for (uint32_t y = 0; y < height; ++y) {
      if (TIFFReadScanline(tiff, row.data(), y, 0) < 0)
        damaged(shown, file, "a row cannot be read");
      emit(row.data());
    }
  }
  // libtiff can report an error and still return success from a read; such an image is refused as
  // well, with the recorded message.
  if (!file.error.empty()) damaged(shown, file, "");
  image->pixels = pixels.finish(bits);
  if (hasAlpha) image->alpha = mask.finish(bits);
  return image;
}

}  // namespace pdfengine
