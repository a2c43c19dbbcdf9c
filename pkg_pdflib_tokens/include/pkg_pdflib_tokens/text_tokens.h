#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/i_token_with_border.h"
#include "pkg_pdflib_tokens/token_base.h"

// A flow of text in the box between two corners; its text is that of its
// CDATA children.
class Textflow : public TokenBase<Textflow, TokenType::Textflow> {
 public:
  Textflow() = default;
  Textflow(TokenList children, std::optional<ScriptValue> llx, std::optional<ScriptValue> lly,
           std::optional<ScriptValue> urx, std::optional<ScriptValue> ury,
           std::optional<ScriptValue> options, std::optional<ScriptValue> textoptions)
      : TokenBase(std::move(children)),
        llx(std::move(llx)),
        lly(std::move(lly)),
        urx(std::move(urx)),
        ury(std::move(ury)),
        textoptions(std::move(textoptions)),
        options(std::move(options)) {}

  std::string name;
  std::optional<ScriptValue> llx;
  std::optional<ScriptValue> lly;
  std::optional<ScriptValue> urx;
  std::optional<ScriptValue> ury;
  ScriptValue rotate = 0.0;
  std::string flowtype = "xhtml";
  std::optional<ScriptValue> textoptions;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Textflow>& fields();
};

// A flow of text in a frame given by an origin and a size, with insets and an
// optional Border child.
class Textframe : public TokenBase<Textframe, TokenType::Textframe>, public ITokenWithBorder {
 public:
  Textframe() = default;
  Textframe(TokenList children, std::optional<ScriptValue> x, std::optional<ScriptValue> y,
            std::optional<ScriptValue> width, std::optional<ScriptValue> height,
            std::optional<ScriptValue> options)
      : TokenBase(std::move(children)),
        x(std::move(x)),
        y(std::move(y)),
        width(std::move(width)),
        height(std::move(height)),
        options(std::move(options)) {}

  const std::optional<ScriptValue>& frameWidth() const override { return width; }
  const std::optional<ScriptValue>& frameHeight() const override { return height; }

  std::string name;
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> width;
  std::optional<ScriptValue> height;
  ScriptValue rotate = 0.0;
  std::string fillColor;
  double fillAlpha = 0;
  double indent = 0;
  double indentLeft = 0;
  double indentTop = 0;
  double indentRight = 0;
  double indentBottom = 0;
  std::string flowtype = "xhtml";
  std::optional<ScriptValue> textoptions;
  std::optional<ScriptValue> options;
  std::optional<bool> dumpVariables;
  std::optional<std::string> comment;

  static const TokenFields<Textframe>& fields();
};

// A text held for the token that owns it, which reads it. Has no comment.
class Cdata : public TokenBase<Cdata, TokenType::CDATA> {
 public:
  Cdata() = default;
  explicit Cdata(std::string text, TokenList children = {})
      : TokenBase(std::move(children)), text(std::move(text)) {}

  std::string text;

  static const TokenFields<Cdata>& fields();
};
