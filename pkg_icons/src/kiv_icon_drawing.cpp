/*
 * Turns icons into pixels on a cairo context. A member with an SVG drawing is painted from it with
 * thinned strokes, another one from its glyph, and the glyphs of one font are themselves SVG
 * drawings and go back to the SVG path. There the drawing serves only as a mask for the wanted
 * colour; the other glyphs are drawn by cairo from a FreeType face that the font store owns.
 */
#include "pkg_icons/kiv_icon_drawing.h"

#include <cairo-ft.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <stdexcept>

#include "kiv_icon_fonts.h"

namespace {

struct HandleUnref {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};

}  // namespace

void kivPaintSvg(const Cairo::RefPtr<Cairo::Context>& context, std::string_view svg, double size,
                 const Gdk::RGBA& color) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleUnref> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) {
    const std::string message = error != nullptr ? error->message : "unreadable SVG";
    g_clear_error(&error);
    throw std::runtime_error("icon drawing cannot be read: " + message);
  }
  context->save();
  // The group catches the drawing off the target, so the SVG's own colours never show.
  context->push_group();
  const RsvgRectangle viewport{0, 0, size, size};
  const bool drawn = rsvg_handle_render_document(handle.get(), context->cobj(), &viewport, &error);
  // Popped even when rendering failed: the group has to be closed before the `restore` that
  // matches the `save` above it.
  auto coverage = context->pop_group();
  if (drawn) {
    // Source-in: the colour where the drawing has ink, at the ink's coverage.
    context->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(),
                             color.get_alpha());
    context->mask(coverage);
  }
  // Restored before the throw below, so a failed drawing leaves the caller's context state as it
  // was.
  context->restore();
  if (!drawn) {
    const std::string message = error != nullptr ? error->message : "unreadable SVG";
    g_clear_error(&error);
    throw std::runtime_error("icon drawing cannot be drawn: " + message);
  }
}

void kivPaintGlyph(const Cairo::RefPtr<Cairo::Context>& context, const KivIconGlyph& glyph,
                   double size, const Gdk::RGBA& color) {
  // This font has no face, and `kivIconFontFace` would throw for it.
  if (glyph.font == KivIconFont::kivImpositionIcons) {
    kivPaintSvg(context, kivImpositionGlyphSvg(glyph.codePoint), size, color);
    return;
  }
  FT_Face face = kivIconFontFace(glyph.font);
  cairo_t* cr = context->cobj();
  cairo_save(cr);
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_set_font_face(cr, fontFace);
  cairo_set_font_size(cr, size);
  cairo_glyph_t drawn{FT_Get_Char_Index(face, glyph.codePoint), 0, 0};
  cairo_text_extents_t extents;
  cairo_glyph_extents(cr, &drawn, 1, &extents);
  // Centres the ink, not the advance. At size 24 with ink 18 wide and a bearing of 2, x is (24 -
  // 18) / 2 - 2 = 1, so the ink spans 3 to 21.
  drawn.x = (size - extents.width) / 2 - extents.x_bearing;
  drawn.y = (size - extents.height) / 2 - extents.y_bearing;
  cairo_set_source_rgba(cr, color.get_red(), color.get_green(), color.get_blue(),
                        color.get_alpha());
  cairo_show_glyphs(cr, &drawn, 1);
  cairo_restore(cr);
  // Drops only our reference to the cairo font face; the FreeType face stays loaded.
  cairo_font_face_destroy(fontFace);
}

void kivPaintIcon(const Cairo::RefPtr<Cairo::Context>& context, KivIcons icon, double size,
                  const Gdk::RGBA& color) {
  if (const KivLucideIconsSvg* drawing = kivIconSvg(icon)) {
    kivPaintSvg(context, kivThinStrokes(drawing->svg), size, color);
  } else {
    kivPaintGlyph(context, kivIconData(icon), size, color);
  }
}

bool kivIconFontHasGlyph(const KivIconGlyph& glyph) {
  if (glyph.font == KivIconFont::kivImpositionIcons)
    return !kivImpositionGlyphSvg(glyph.codePoint).empty();
  // FreeType answers index 0 for a code point the font does not map.
  return FT_Get_Char_Index(kivIconFontFace(glyph.font), glyph.codePoint) != 0;
}

Cairo::RefPtr<Cairo::ImageSurface> kivRenderIcon(KivIcons icon, int size, const Gdk::RGBA& color) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, size, size);
  kivPaintIcon(Cairo::Context::create(surface), icon, size, color);
  // Completes pending drawing, so the caller may read the pixels directly.
  surface->flush();
  return surface;
}
