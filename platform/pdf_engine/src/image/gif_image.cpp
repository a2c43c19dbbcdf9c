// GIF through giflib: the first picture of the file, kept indexed with its
// colour table; a transparent colour index becomes a colour-key mask.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine_error.h"
#include "image/image_readers.h"

namespace pdfengine {
namespace {

// Reading position in a string owned by the caller of readGif; giflib passes it back through
// UserData.
struct GifSource {
  const std::string* bytes;
  size_t offset;
};

// Copies at most what is left, so offset never passes the end and the subtraction cannot wrap
// around. A short count tells giflib that the data has ended.
int readGifBytes(GifFileType* gif, GifByteType* out, int size) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(size), source->bytes->size() - source->offset);
  std::memcpy(out, source->bytes->data() + source->offset, n);
  source->offset += n;
  return static_cast<int>(n);
}

// Closes the decoder on every way out of readGif, including the throws. The error code from
// closing is ignored.
struct GifHandle {
  GifFileType* gif = nullptr;
  ~GifHandle() {
    if (gif != nullptr) {
      int error = 0;
      DGifCloseFile(gif, &error);
    }
  }
};

// GifErrorString returns null for codes it does not know, hence the fallback word.
[[noreturn]] void damaged(const std::string& shown, int error) {
  const char* why = GifErrorString(error);
  throw EngineError(kErrFile, "GIF image file '" + shown + "' is damaged (" +
                                  (why != nullptr ? why : "unreadable") + ")");
}

}  // namespace

std::unique_ptr<RasterImage> readGif(const std::string& bytes, const std::string& shown) {
  // Declared before the handle so that it is destroyed after it: the decoder keeps a pointer to
  // source until it is closed.
  GifSource source{&bytes, 0};
  GifHandle handle;
  int error = 0;
  handle.gif = DGifOpen(&source, readGifBytes, &error);
  // Without a decoder there is no gif->Error to read, so the code comes from the local variable.
  if (handle.gif == nullptr) damaged(shown, error);
  GifFileType* gif = handle.gif;

  int transparent = -1;
  // Walks the records up to the first image descriptor. A transparent index met on the way is
  // remembered, and a later graphic control block that sets one replaces it.
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) damaged(shown, gif->Error);
    if (record == TERMINATE_RECORD_TYPE)
      throw EngineError(kErrFile, "GIF image file '" + shown + "' is damaged (it has no picture)");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) damaged(shown, gif->Error);
      // Graphic control: flags, delay (2 bytes), transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1))
        transparent = block[4];
      // The remaining sub-blocks must be read to the end, or the next record type would be taken
      // from the middle of the extension.
      while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) damaged(shown, gif->Error);
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) damaged(shown, gif->Error);
  const int width = gif->Image.Width, height = gif->Image.Height;
  // The size is checked before the row buffers are allocated from it.
  checkImageSize(shown, width, height, 1);
  // The picture's own colour table takes precedence over the one for the whole file.
  const ColorMapObject* colours = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (colours == nullptr || colours->ColorCount <= 0)
    throw EngineError(kErrFile, "GIF image file '" + shown + "' is damaged (no colour table)");

  auto image = std::make_unique<RasterImage>();
  image->width = width;
  image->height = height;
  image->space = ImageSpace::Indexed;
  // Three bytes per colour, in the order red, green, blue: a table of 4 colours gives 12 bytes.
  for (int i = 0; i < colours->ColorCount; ++i) {
    image->palette += static_cast<char>(colours->Colors[i].Red);
    image->palette += static_cast<char>(colours->Colors[i].Green);
    image->palette += static_cast<char>(colours->Colors[i].Blue);
  }
  // A colour key is a range from lowest to highest value, so index 5 becomes {5, 5}. An index
  // beyond the table is ignored.
  if (transparent >= 0 && transparent < colours->ColorCount)
    image->colourKey = {transparent, transparent};

  RowCompressor pixels;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  if (!gif->Image.Interlace) {
    for (int y = 0; y < height; ++y) {
      if (DGifGetLine(gif, row.data(), width) == GIF_ERROR) damaged(shown, gif->Error);
      pixels.write(row.data(), row.size());
    }
  } else {
    // Rows arrive in four passes: every 8th from 0, every 8th from 4, every
    // 4th from 2, every 2nd from 1.
    std::vector<GifPixelType> whole(static_cast<size_t>(width) * height);
    // With a height of 10 the passes deliver rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
    // and 9. The compressor needs rows from top to bottom, so the whole picture is collected
    // first.
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < height; y += kStep[pass])
        if (DGifGetLine(gif, &whole[static_cast<size_t>(y) * width], width) == GIF_ERROR)
          damaged(shown, gif->Error);
    pixels.write(whole.data(), whole.size());
  }
  // Each pixel is one whole byte, however few colours the table has.
  image->pixels = pixels.finish(8);
  return image;
}

}  // namespace pdfengine
