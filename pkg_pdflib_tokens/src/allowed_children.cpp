/*
 * Answers which token types a parent accepts as direct children, looked up by the parent's type.
 * The sets for drawing content form a chain: each link copies the one before it and drops some
 * types, so a type added to pageChildren() also reaches merged pages, layers, graphics states and
 * saves unless a link removes it. The sets are function-local statics, built on first use and
 * returned by reference, so a link finds its base ready whenever it is first called.
 */
#include "pkg_pdflib_tokens/allowed_children.h"

namespace {

using enum TokenType;

// Widest set of the chain, with 29 types. Path is not among them: a page reaches a Path only
// through a Strokefillcontext.
const TokenTypeSet& pageChildren() {
  static const TokenTypeSet set{Annotation,
                                Arc,
                                Blocks,
                                Circle,
                                Ellipse,
                                Graphicsstate,
                                Image,
                                Layer,
                                Line,
                                Pdf,
                                Polygon,
                                Polyline,
                                Rectangle,
                                Rotate,
                                Save,
                                Scale,
                                Shape,
                                Skew,
                                Strokefillcontext,
                                Svg,
                                Templateblock,
                                Templatepdf,
                                Templateimage,
                                Templatepage,
                                Templatetext,
                                Textflow,
                                Textframe,
                                Translate,
                                Triangle};
  return set;
}

// 29 types become 28. The later links start from here, so pageChildren() is the one set that
// offers Templatepdf.
const TokenTypeSet& mergepdfChildren() {
  static const TokenTypeSet set = pageChildren().without({Templatepdf});
  return set;
}

// 28 types become 26. No set reachable below a layer offers Annotation or Layer again, so neither
// is accepted at any depth inside a layer.
const TokenTypeSet& layerChildren() {
  static const TokenTypeSet set = mergepdfChildren().without({Annotation, Layer});
  return set;
}

// 26 types become 25. This bars direct children only: Strokefillcontext stays in the set and
// itself accepts a Graphicsstate, so the two can still nest in turn.
const TokenTypeSet& graphicsstateChildren() {
  static const TokenTypeSet set = layerChildren().without({Graphicsstate});
  return set;
}

// 25 types become 23. Save itself stays in, so saves may nest. Blocks and Triangle are barred
// directly but can occur deeper, for example save, strokefillcontext, graphicsstate, blocks.
const TokenTypeSet& saveChildren() {
  static const TokenTypeSet set = graphicsstateChildren().without({Blocks, Triangle});
  return set;
}

}  // namespace

// Covers one level only, so checking a whole tree takes one lookup per parent. The local sets are
// all built at the first call, whatever the type, while a link of the page chain is built when it
// is first needed.
const TokenTypeSet& allowedChildrenOf(TokenType type) {
  using enum TokenType;
  static const TokenTypeSet none;
  static const TokenTypeSet pdflib{Document};
  static const TokenTypeSet document{Colors,   Fonts, Graphicsstates, Layers,   Masterpages,
                                     Mergepdf, Page,  Stylesheet,     Templates};
  // Listed in full instead of derived from the page chain, so a shape added to pageChildren() must
  // be added here as well to be accepted in this context.
  static const TokenTypeSet strokefillcontext{Arc,   Circle, Ellipse, Fill,     Graphicsstate,
                                              Line,  Path,   Polygon, Polyline, Rectangle,
                                              Shape, Stroke, Triangle};
  static const TokenTypeSet blocks{Imageblock, Infoblock, Pdfblock, Textblock};
  static const TokenTypeSet colors{Makespotcolor};
  static const TokenTypeSet fonts{Loadfont};
  static const TokenTypeSet graphicsstates{Makegraphicsstate};
  static const TokenTypeSet layers{Makelayer};
  static const TokenTypeSet masterpages{Loadmasterpage};
  static const TokenTypeSet templates{Loadtemplate};
  static const TokenTypeSet fillAndStroke{Fill, Stroke};
  static const TokenTypeSet stroke{Stroke};
  static const TokenTypeSet border{Border};
  static const TokenTypeSet borderAndText{Border, CDATA};
  static const TokenTypeSet text{CDATA};

  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when TokenType grows.
  switch (type) {
    case Pdflib:
      return pdflib;
    case Document:
      return document;
    case Page:
      return pageChildren();
    case Mergepdf:
      return mergepdfChildren();
    case Layer:
      return layerChildren();
    case Graphicsstate:
      return graphicsstateChildren();
    case Save:
      return saveChildren();
    case Strokefillcontext:
      return strokefillcontext;
    case Blocks:
      return blocks;
    case Colors:
      return colors;
    case Fonts:
      return fonts;
    case Graphicsstates:
      return graphicsstates;
    case Layers:
      return layers;
    case Masterpages:
      return masterpages;
    case Templates:
      return templates;
    case Arc:
    case Circle:
    case Ellipse:
    case Path:
    case Polygon:
    case Polyline:
    case Rectangle:
    case Shape:
    case Triangle:
      return fillAndStroke;
    // Unlike the shapes above, a line accepts no Fill.
    case Line:
      return stroke;
    case Image:
    case Pdf:
    case Svg:
      return border;
    case Textframe:
      return borderAndText;
    case Annotation:
    case Stylesheet:
    case Templatetext:
    case Textflow:
      return text;
    case Border:
    case CDATA:
    case Fill:
    case Imageblock:
    case Infoblock:
    case Loadfont:
    case Loadmasterpage:
    case Loadtemplate:
    case Makegraphicsstate:
    case Makelayer:
    case Makespotcolor:
    case Pdfblock:
    case Rotate:
    case Scale:
    case Skew:
    case Stroke:
    case Templateblock:
    case Templateimage:
    case Templatepage:
    case Templatepdf:
    case Textblock:
    case Translate:
      return none;
  }
  // Reached only by a value without a case, which then gets the same set as the leaf types.
  return none;
}
