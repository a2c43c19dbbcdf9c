/*
 * Turns a run of text into glyph ids with advances by passing it through a HarfBuzz buffer. The
 * buffer is filled, given its script and direction, shaped with fixed features, and then read out.
 * Clusters are indexes into the input text, which lets a caller trace glyphs back to their
 * characters.
 */
#include "shaper.h"

#include <hb.h>

#include <memory>

namespace pdfengine::text {

std::vector<ShapedGlyph> shapeRun(const FontFace& face, const std::u32string& text, bool kerning) {
  std::vector<ShapedGlyph> out;
  if (text.empty()) return out;
  std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(),
                                                                    &hb_buffer_destroy);
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(text.data()),
                      static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer.get());
  // Keeps combining marks in clusters of their own instead of merging them with their base.
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  // HarfBuzz applies kerning by default, so it is switched off explicitly.
  const hb_feature_t features[] = {
      {HB_TAG('k', 'e', 'r', 'n'), kerning ? 1u : 0u, HB_FEATURE_GLOBAL_START,
       HB_FEATURE_GLOBAL_END},
      {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
  };
  hb_shape(face.hbFont(), buffer.get(), features, sizeof(features) / sizeof(features[0]));
  unsigned int count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  out.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    // After shaping, codepoint holds the glyph id. Offsets are not passed on.
    out.push_back({infos[i].codepoint, positions[i].x_advance, infos[i].cluster});
  }
  return out;
}

}  // namespace pdfengine::text
