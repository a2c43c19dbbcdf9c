#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_enums/token_field_enums.h"
#include "pkg_pdflib_tokens/envelope_token.h"

// Puts its children on a named layer.
class Layer : public TokenBase<Layer, TokenType::Layer> {
 public:
  Layer() = default;
  Layer(std::string name, TokenList children)
      : TokenBase(std::move(children)), name(std::move(name)) {}

  std::string name;
  std::optional<std::string> comment;

  static const TokenFields<Layer>& fields();
};

// Applies a named graphics state to its children.
class Graphicsstate : public TokenBase<Graphicsstate, TokenType::Graphicsstate> {
 public:
  Graphicsstate() = default;

  std::string name;
  std::optional<std::string> comment;

  static const TokenFields<Graphicsstate>& fields();
};

// Saves the graphics state before its children and restores it after them.
class Save : public EnvelopeToken<Save, TokenType::Save> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// Groups shapes into one path, filled or stroked at its end.
class Strokefillcontext : public EnvelopeToken<Strokefillcontext, TokenType::Strokefillcontext> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// Sets the stroke colour and line style and has its graphics token stroked.
class Stroke : public TokenBase<Stroke, TokenType::Stroke> {
 public:
  Stroke() = default;
  Stroke(std::string color, ScriptValue weight)
      : weight(std::move(weight)), color(std::move(color)) {}

  ScriptValue weight = 1.0;
  LineCap linecap = LineCap::butt;
  LineJoin linejoin = LineJoin::miter;
  double miterLimit = 4;
  double alpha = 1;
  double tint = 1;
  std::string color;
  std::string dashArray;
  std::optional<std::string> comment;

  static const TokenFields<Stroke>& fields();
};

// Sets the fill colour and has its graphics token filled.
class Fill : public TokenBase<Fill, TokenType::Fill> {
 public:
  Fill() = default;
  explicit Fill(std::string color, TokenList children = {})
      : TokenBase(std::move(children)), color(std::move(color)) {}

  double alpha = 1;
  double tint = 1;
  std::string color;
  std::optional<std::string> comment;

  static const TokenFields<Fill>& fields();
};

// Turns the coordinate system for what follows.
class Rotate : public TokenBase<Rotate, TokenType::Rotate> {
 public:
  std::optional<ScriptValue> angle;
  std::optional<std::string> comment;

  static const TokenFields<Rotate>& fields();
};

// Scales the coordinate system for what follows.
class Scale : public TokenBase<Scale, TokenType::Scale> {
 public:
  ScriptValue sx = 1.0;
  ScriptValue sy = 1.0;
  std::optional<std::string> comment;

  static const TokenFields<Scale>& fields();
};

// Skews the coordinate system for what follows.
class Skew : public TokenBase<Skew, TokenType::Skew> {
 public:
  std::optional<ScriptValue> sx;
  std::optional<ScriptValue> sy;
  std::optional<std::string> comment;

  static const TokenFields<Skew>& fields();
};

// Moves the coordinate system for what follows.
class Translate : public TokenBase<Translate, TokenType::Translate> {
 public:
  std::optional<ScriptValue> tx;
  std::optional<ScriptValue> ty;
  std::optional<std::string> comment;

  static const TokenFields<Translate>& fields();
};

// A frame, and optionally a background, inside the box of the token that
// holds it.
class Border : public TokenBase<Border, TokenType::Border> {
 public:
  Border() = default;
  Border(std::string borderColor, ScriptValue borderThickness)
      : borderThickness(std::move(borderThickness)), borderColor(std::move(borderColor)) {}

  std::string fillColor;
  std::optional<ScriptValue> fillAlpha;
  std::optional<ScriptValue> borderThickness;
  std::optional<ScriptValue> borderThicknessTop;
  std::optional<ScriptValue> borderThicknessBottom;
  std::optional<ScriptValue> borderThicknessLeft;
  std::optional<ScriptValue> borderThicknessRight;
  std::optional<ScriptValue> borderAlpha;
  std::optional<ScriptValue> borderAlphaTop;
  std::optional<ScriptValue> borderAlphaBottom;
  std::optional<ScriptValue> borderAlphaLeft;
  std::optional<ScriptValue> borderAlphaRight;
  std::string borderColor;
  std::string borderColorTop;
  std::string borderColorBottom;
  std::string borderColorLeft;
  std::string borderColorRight;
  std::optional<std::string> comment;

  static const TokenFields<Border>& fields();
};
