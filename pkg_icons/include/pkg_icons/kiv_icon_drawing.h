#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gdkmm/rgba.h>

#include "pkg_icons/kiv_icons.h"

// Drawing of icons onto a cairo context: needs no display, so the screens'
// parts and headless checks draw the same pixels.

// Paints an SVG drawing into the square (0, 0, size, size), every drawn pixel
// in `color` with its coverage kept. Throws std::runtime_error on an SVG that
// cannot be read.
void kivPaintSvg(const Cairo::RefPtr<Cairo::Context>& context, std::string_view svg, double size,
                 const Gdk::RGBA& color);

// Paints a glyph centred in the square (0, 0, size, size) at font size `size`.
void kivPaintGlyph(const Cairo::RefPtr<Cairo::Context>& context, const KivIconGlyph& glyph,
                   double size, const Gdk::RGBA& color);

// Paints a member as the screens show it: its Lucide drawing with thinned
// strokes where it has one, else its glyph.
void kivPaintIcon(const Cairo::RefPtr<Cairo::Context>& context, KivIcons icon, double size,
                  const Gdk::RGBA& color);

// Whether the font that draws the glyph holds a glyph at its code point.
bool kivIconFontHasGlyph(const KivIconGlyph& glyph);

// A member drawn on a transparent image of size x size pixels.
Cairo::RefPtr<Cairo::ImageSurface> kivRenderIcon(KivIcons icon, int size, const Gdk::RGBA& color);
