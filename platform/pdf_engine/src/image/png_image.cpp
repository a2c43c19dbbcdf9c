// PNG through libpng: samples keep their bit depth (1 to 16), palettes stay
// indexed, an alpha channel becomes a soft mask and a single transparent
// colour a colour-key mask. Rows are compressed as they are decoded.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine_error.h"
#include "image/image_readers.h"

namespace pdfengine {
namespace {

// One object serves as libpng's error pointer and as its read pointer. `offset` stays at or below
// the size of `bytes`, which the subtraction in readPngBytes relies on.
struct PngSource {
  const std::string* bytes;
  size_t offset;
  char message[256];
};

// libpng does not allow its error handler to return, so this one jumps to the setjmp in readPng.
// The text is copied first because libpng may have built it in a stack frame that the jump
// abandons.
void failPng(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  std::strncpy(source->message, message, sizeof source->message - 1);
  // strncpy writes no terminator when the message fills the space.
  source->message[sizeof source->message - 1] = '\0';
  png_longjmp(png, 1);
}

void warnPng(png_structp, png_const_charp) {}

// Compares the request with what is left instead of adding to `offset`, so a huge `length` cannot
// wrap round. With 100 bytes and `offset` at 90, a request for 10 passes and one for 11 ends in
// failPng.
void readPngBytes(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->bytes->size() - source->offset) png_error(png, "the file ends too early");
  std::memcpy(out, source->bytes->data() + source->offset, length);
  source->offset += length;
}

// Frees libpng's structures however the reading ends.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// What the decoding loop needs, set up before libpng may jump.
struct PngWork {
  std::vector<unsigned char> image;  // whole image, only for interlaced files
  // Pointers into `image`, one per row, so `image` must not be resized once they are set.
  std::vector<png_bytep> rows;
  // Its size is also the length splitRow writes for rows that need no splitting, interlaced ones
  // included, so it is set even when the rows are decoded into `image`.
  std::vector<unsigned char> row;
  std::vector<unsigned char> colour;
  std::vector<unsigned char> alpha;
  RowCompressor pixels;
  RowCompressor mask;
};

// Splits one decoded row into colour samples and (for GA/RGBA and palettes
// with transparency) alpha samples.
void splitRow(const unsigned char* in, png_uint_32 width, int colourType, int bytesPerSample,
              const std::vector<unsigned char>& paletteAlpha, PngWork& work) {
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA || colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
    const int colours = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 3 : 1;
    // A 16-bit RGBA pixel takes 8 bytes: the first 6 go to `colour`, the last 2 to `alpha`.
    splitSamples(in, width, colours, 1, bytesPerSample, work.colour.data(), work.alpha.data());
    work.pixels.write(work.colour.data(), work.colour.size());
    work.mask.write(work.alpha.data(), work.alpha.size());
  } else if (!paletteAlpha.empty()) {
    // Palette unpacked to one byte per pixel.
    for (png_uint_32 x = 0; x < width; ++x)
      work.alpha[x] = in[x] < paletteAlpha.size() ? paletteAlpha[in[x]] : 255;
    // An index past the transparency entries counted as opaque above: with 3 entries, index 5 gets
    // 255. The indexes go out one byte each, so readPng has to finish them as 8-bit samples.
    work.pixels.write(in, width);
    work.mask.write(work.alpha.data(), width);
  } else {
    // Small samples stay packed as libpng delivers them: a 1-bit row 10 pixels wide is 2 bytes.
    work.pixels.write(in, work.row.size());
  }
}

}  // namespace

// Reads the header and the chunks before the pixels, then sets the transformations, then decodes
// the rows. Objects with destructors that live across libpng calls are declared ahead of the
// setjmp; one declared later would be jumped over without being destroyed.
std::unique_ptr<RasterImage> readPng(const std::string& bytes, const std::string& shown) {
  PngSource source{&bytes, 0, {}};
  PngReader reader;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failPng, warnPng);
  if (reader.png == nullptr) throw std::bad_alloc();
  reader.info = png_create_info_struct(reader.png);
  if (reader.info == nullptr) throw std::bad_alloc();
  auto image = std::make_unique<RasterImage>();
  PngWork work;
  std::vector<unsigned char> paletteAlpha;
  int colourType = 0, bitDepth = 0;
  png_uint_32 width = 0, height = 0;

  // Every error raised through failPng lands here with `source.message` filled. Throwing from this
  // frame runs the destructors as usual, so `reader` frees libpng's structures.
  if (setjmp(png_jmpbuf(reader.png)))
    throw EngineError(kErrFile,
                      "PNG image file '" + shown + "' is damaged (" + source.message + ")");
  png_set_read_fn(reader.png, &source, readPngBytes);
  // A chunk over the limit, and every other fault libpng calls benign, is
  // an error: as warnings libpng would go on, and a chunk that declares a
  // huge length makes it allocate that much.
  png_set_benign_errors(reader.png, 0);
  png_set_chunk_malloc_max(reader.png, 64u << 20);
  png_read_info(reader.png, reader.info);
  int interlace = 0;
  png_get_IHDR(reader.png, reader.info, &width, &height, &bitDepth, &colourType, &interlace,
               nullptr, nullptr);
  const int channels = png_get_channels(reader.png, reader.info);
  // Depths below 8 count as a whole byte, so the size check errs on the high side for them. A
  // 16-bit RGBA file counts 4 * 2 = 8 bytes a pixel and may have at most 2^27 pixels under the
  // sample limit.
  const int bytesPerSample = bitDepth == 16 ? 2 : 1;
  checkImageSize(shown, width, height, static_cast<long long>(channels) * bytesPerSample);
  // The casts fit, as checkImageSize has held each side to 2^28.
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);

  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      image->space = ImageSpace::Gray;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      image->space = ImageSpace::Indexed;
      break;
    default:
      image->space = ImageSpace::Rgb;
      break;
  }

  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(reader.png, reader.info, &palette, &entries) == 0 || entries <= 0)
      throw EngineError(kErrFile, "PNG image file '" + shown + "' is damaged (no palette)");
    for (int i = 0; i < entries; ++i) {
      image->palette += static_cast<char>(palette[i].red);
      image->palette += static_cast<char>(palette[i].green);
      image->palette += static_cast<char>(palette[i].blue);
    }
  }

  png_bytep transparentIndexes = nullptr;
  int transparentCount = 0;
  png_color_16p transparentColour = nullptr;
  if (png_get_tRNS(reader.png, reader.info, &transparentIndexes, &transparentCount,
                   &transparentColour) != 0) {
    if (colourType == PNG_COLOR_TYPE_PALETTE && transparentIndexes != nullptr) {
      paletteAlpha.assign(transparentIndexes, transparentIndexes + transparentCount);
      // One byte per index, so that each pixel's alpha can be looked up.
      if (bitDepth < 8) png_set_packing(reader.png);
    } else if (colourType == PNG_COLOR_TYPE_GRAY && transparentColour != nullptr) {
      // Minimum and maximum are equal, so just one value is masked: grey 200 becomes {200, 200}.
      // The numbers are in the file's own bit depth, which is also the depth the samples keep.
      image->colourKey = {transparentColour->gray, transparentColour->gray};
    } else if (colourType == PNG_COLOR_TYPE_RGB && transparentColour != nullptr) {
      image->colourKey = {transparentColour->red,   transparentColour->red,
                          transparentColour->green, transparentColour->green,
                          transparentColour->blue,  transparentColour->blue};
    }
  }

  png_charp profileName = nullptr;
  png_bytep profile = nullptr;
  png_uint_32 profileSize = 0;
  int compression = 0;
  if (png_get_iCCP(reader.png, reader.info, &profileName, &compression, &profile, &profileSize) !=
      0) {
    // Copied because the profile's memory belongs to libpng and goes when `reader` does.
    std::string icc(reinterpret_cast<const char*>(profile), profileSize);
    image->iccProfile = std::move(icc);
  }
  png_uint_32 xppu = 0, yppu = 0;
  int unit = 0;
  if (png_get_pHYs(reader.png, reader.info, &xppu, &yppu, &unit) != 0 && xppu > 0 && yppu > 0) {
    if (unit == PNG_RESOLUTION_METER) {
      // An inch is 0.0254 metres: 2835 pixels per metre give 72.009, which resolutionInInches
      // rounds to 72.
      image->resx = resolutionInInches(xppu, 0.0254);
      image->resy = resolutionInInches(yppu, 0.0254);
    } else if (xppu != yppu) {
      // Without a unit only the ratio means something, and negative values say so to the size
      // methods. Equal values tell nothing and leave both resolutions at 0.
      image->resx = -static_cast<double>(xppu);
      image->resy = -static_cast<double>(yppu);
    }
  }

  const int passes = png_set_interlace_handling(reader.png);
  // Transformations have to be requested before this call, and the row size read after it. A 4-bit
  // palette row of 10 pixels is 5 bytes as stored but 10 once png_set_packing applies.
  png_read_update_info(reader.png, reader.info);
  const size_t rowBytes = png_get_rowbytes(reader.png, reader.info);
  const int colours = image->components();
  work.row.resize(rowBytes);
  work.colour.resize(static_cast<size_t>(width) * colours * bytesPerSample);
  work.alpha.resize(static_cast<size_t>(width) * bytesPerSample);
  const bool split = colourType == PNG_COLOR_TYPE_GRAY_ALPHA ||
                     colourType == PNG_COLOR_TYPE_RGB_ALPHA || !paletteAlpha.empty();
  if (passes > 1) {
    // Each pass adds pixels all over the image, so no row is complete before the last pass and the
    // whole image has to be held. checkImageSize has already bounded this allocation.
    work.image.resize(rowBytes * height);
    work.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) work.rows[y] = work.image.data() + rowBytes * y;
    png_read_image(reader.png, work.rows.data());
    for (png_uint_32 y = 0; y < height; ++y)
      splitRow(work.rows[y], width, colourType, bytesPerSample, paletteAlpha, work);
  } else {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(reader.png, work.row.data(), nullptr);
      splitRow(work.row.data(), width, colourType, bytesPerSample, paletteAlpha, work);
    }
  }
  // Reads on to the end chunk, so a file cut off after its last row is still refused.
  png_read_end(reader.png, nullptr);

  // Unpacked palette rows hold 8-bit indexes whatever depth the file declares.
  const int sampleBits = !paletteAlpha.empty() ? 8 : bitDepth;
  image->pixels = work.pixels.finish(sampleBits);
  // Palette transparency comes as 8-bit values, while an alpha channel has the depth of the
  // colours: a 16-bit RGBA file gets a 16-bit mask.
  if (split) image->alpha = work.mask.finish(paletteAlpha.empty() ? bitDepth : 8);
  return image;
}

}  // namespace pdfengine
