/*
 * Holds the field tables for layers, graphics states, stroke and fill settings, coordinate
 * transformations and borders. An entry without a third argument has JSON null as its default: a
 * member that may be absent stays absent, while other kinds pass the null to their own reader. No
 * entry uses RequiredKey, so a missing key is never rejected by that rule.
 */
#include "pkg_pdflib_tokens/drawing_state_tokens.h"

const TokenFields<Layer>& Layer::fields() {
  static const TokenFields<Layer> table{
      {"name", &Layer::name, ""},
      {"comment", &Layer::comment},
  };
  return table;
}

const TokenFields<Graphicsstate>& Graphicsstate::fields() {
  static const TokenFields<Graphicsstate> table{
      {"name", &Graphicsstate::name, ""},
      {"comment", &Graphicsstate::comment},
  };
  return table;
}

// The cap and join defaults are stored by enumerator name and converted back when read, so they
// take the same path as a name in the JSON. A null "linecap" therefore gives butt, just like a
// missing one.
const TokenFields<Stroke>& Stroke::fields() {
  static const TokenFields<Stroke> table{
      {"weight", &Stroke::weight, 1.0},
      {"linecap", &Stroke::linecap, LineCap::butt},
      {"linejoin", &Stroke::linejoin, LineJoin::miter},
      {"miterLimit", &Stroke::miterLimit, 4.0},
      {"alpha", &Stroke::alpha, 1.0},
      {"tint", &Stroke::tint, 1.0},
      {"color", &Stroke::color, ""},
      {"dashArray", &Stroke::dashArray, ""},
      {"comment", &Stroke::comment},
  };
  return table;
}

const TokenFields<Fill>& Fill::fields() {
  static const TokenFields<Fill> table{
      {"alpha", &Fill::alpha, 1.0},
      {"tint", &Fill::tint, 1.0},
      {"color", &Fill::color, ""},
      {"comment", &Fill::comment},
  };
  return table;
}

const TokenFields<Rotate>& Rotate::fields() {
  static const TokenFields<Rotate> table{
      {"angle", &Rotate::angle},
      {"comment", &Rotate::comment},
  };
  return table;
}

// The two factors default independently. A map with only "sx": 2 gives 2 and 1, not a uniform
// scale of 2.
const TokenFields<Scale>& Scale::fields() {
  static const TokenFields<Scale> table{
      {"sx", &Scale::sx, 1.0},
      {"sy", &Scale::sy, 1.0},
      {"comment", &Scale::comment},
  };
  return table;
}

// Shares the keys sx and sy with Scale but has no 1.0 fallback for them, so the two tables are not
// interchangeable.
const TokenFields<Skew>& Skew::fields() {
  static const TokenFields<Skew> table{
      {"sx", &Skew::sx},
      {"sy", &Skew::sy},
      {"comment", &Skew::comment},
  };
  return table;
}

const TokenFields<Translate>& Translate::fields() {
  static const TokenFields<Translate> table{
      {"tx", &Translate::tx},
      {"ty", &Translate::ty},
      {"comment", &Translate::comment},
  };
  return table;
}

// The general keys and the keys for single sides are read independently. A map with only
// "borderThickness": 2 does not set borderThicknessTop, so combining the two is left to the code
// that uses the border.
const TokenFields<Border>& Border::fields() {
  static const TokenFields<Border> table{
      {"fillColor", &Border::fillColor, ""},
      {"fillAlpha", &Border::fillAlpha},
      {"borderThickness", &Border::borderThickness},
      {"borderThicknessTop", &Border::borderThicknessTop},
      {"borderThicknessBottom", &Border::borderThicknessBottom},
      {"borderThicknessLeft", &Border::borderThicknessLeft},
      {"borderThicknessRight", &Border::borderThicknessRight},
      {"borderAlpha", &Border::borderAlpha},
      {"borderAlphaTop", &Border::borderAlphaTop},
      {"borderAlphaBottom", &Border::borderAlphaBottom},
      {"borderAlphaLeft", &Border::borderAlphaLeft},
      {"borderAlphaRight", &Border::borderAlphaRight},
      {"borderColor", &Border::borderColor, ""},
      {"borderColorTop", &Border::borderColorTop, ""},
      {"borderColorBottom", &Border::borderColorBottom, ""},
      {"borderColorLeft", &Border::borderColorLeft, ""},
      {"borderColorRight", &Border::borderColorRight, ""},
      {"comment", &Border::comment},
  };
  return table;
}
