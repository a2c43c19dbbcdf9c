/*
 * Opens glyph fonts from the resources built into the library and hands out their faces. One store
 * serves the process with a slot per font: the first request looks up the bytes, opens the face
 * and keeps both, and later requests return the face from the slot.
 */
#include "kiv_icon_fonts.h"

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "kiv_icons_data.h"

namespace {

std::string resourcePath(KivIconFont font) {
  switch (font) {
    case KivIconFont::materialFilled:
      return "/kiv/icons/fonts/MaterialIconsFilled.woff2";
    case KivIconFont::materialOutlined:
      return "/kiv/icons/fonts/MaterialIconsOutlined.woff2";
    case KivIconFont::kivImpositionIcons:
      throw std::logic_error("the imposition glyphs are drawings, not a font file");
    default:
      return "/kiv/icons/fonts/" + std::string(kivIconFontFamily(font)) + ".ttf";
  }
}

struct BytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

// The library and faces stay loaded until the process ends; cairo font faces
// made from them may outlive any scope of ours.
class FontStore {
 public:
  FontStore() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not be started");
  }

  FT_Face face(KivIconFont font) {
    // Held through the loading too, since two threads must not open faces on one FreeType library
    // at once.
    std::lock_guard lock(mutex_);
    auto& slot = faces_.at(static_cast<std::size_t>(font));
    if (slot.face != nullptr) return slot.face;
    GError* error = nullptr;
    const std::string path = resourcePath(font);
    GBytes* bytes =
        g_resource_lookup_data(kivIconsData(), path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
    if (bytes == nullptr) {
      const std::string message = error != nullptr ? error->message : path;
      g_clear_error(&error);
      throw std::logic_error("icon font missing from the build: " + message);
    }
    // FreeType does not copy the memory it is given, so the slot must hold the bytes as long as
    // the face is open.
    slot.bytes.reset(bytes);
    gsize size = 0;
    const auto* data = static_cast<const FT_Byte*>(g_bytes_get_data(bytes, &size));
    if (FT_New_Memory_Face(library_, data, static_cast<FT_Long>(size), 0, &slot.face) != 0) {
      // Left null, so the next request for this font tries to load it again.
      slot.face = nullptr;
      throw std::logic_error("icon font cannot be read: " + path);
    }
    return slot.face;
  }

 private:
  struct Slot {
    std::unique_ptr<GBytes, BytesUnref> bytes;
    FT_Face face = nullptr;
  };
  FT_Library library_ = nullptr;
  std::mutex mutex_;
  // Indexed by the font's enum value: 0 to 11 fit, and a higher one makes `at` throw.
  std::array<Slot, 12> faces_{};
};

}  // namespace

FT_Face kivIconFontFace(KivIconFont font) {
  static auto* store = new FontStore();  // process lifetime, see FontStore
  return store->face(font);
}
