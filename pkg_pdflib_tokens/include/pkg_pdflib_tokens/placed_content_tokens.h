/*
 * Holds the data form of the tokens that bring outside content onto a page. Image, Pdf and Svg
 * carry their own position and size and also implement ITokenWithBorder, so a caller can ask for
 * the frame size without knowing which class it has. The Template tokens have no coordinates:
 * apart from Templatepage, which has only a comment, they name the block they fill. All of them
 * are read, written and copied by TokenBase through their field tables.
 */
#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/i_token_with_border.h"
#include "pkg_pdflib_tokens/envelope_token.h"

// Places a raster image.
class Image : public TokenBase<Image, TokenType::Image>, public ITokenWithBorder {
 public:
  // Hands out the member itself, not a copy, so the reference is good only while the token lives
  // and shows later changes to width. An unset size is passed on as an empty optional: with width
  // 200 and no height, frameWidth() holds 200 and frameHeight() holds nothing, which the caller
  // has to handle.
  const std::optional<ScriptValue>& frameWidth() const override { return width; }
  const std::optional<ScriptValue>& frameHeight() const override { return height; }

  std::string name;
  std::string filename;
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> width;
  std::optional<ScriptValue> height;
  // Rotation and alpha can be unset here, so a missing value can be told from an explicit 0; in
  // Pdf and Svg the same fields hold 0.0 and 1.0 from the start.
  std::optional<ScriptValue> rotate;
  std::optional<ScriptValue> alpha;
  ScriptValue scale = 1.0;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Image>& fields();
};

// Places one page of a PDF file.
class Pdf : public TokenBase<Pdf, TokenType::Pdf>, public ITokenWithBorder {
 public:
  Pdf() = default;
  // Leaves pdiusebox, rotate, alpha, scale and the comment at their defaults and the child list
  // empty; a caller that needs others assigns them afterwards.
  Pdf(std::string filename, int page, std::optional<ScriptValue> x, std::optional<ScriptValue> y,
      std::optional<ScriptValue> width, std::optional<ScriptValue> height,
      std::optional<ScriptValue> options)
      : filename(std::move(filename)),
        page(page),
        x(std::move(x)),
        y(std::move(y)),
        width(std::move(width)),
        height(std::move(height)),
        options(std::move(options)) {}

  const std::optional<ScriptValue>& frameWidth() const override { return width; }
  const std::optional<ScriptValue>& frameHeight() const override { return height; }

  std::string filename;
  int page = 1;
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> width;
  std::optional<ScriptValue> height;
  std::optional<ScriptValue> options;
  std::string pdiusebox;
  ScriptValue rotate = 0.0;
  ScriptValue alpha = 1.0;
  ScriptValue scale = 1.0;
  std::optional<std::string> comment;

  static const TokenFields<Pdf>& fields();
};

// Places a vector graphic.
class Svg : public TokenBase<Svg, TokenType::Svg>, public ITokenWithBorder {
 public:
  const std::optional<ScriptValue>& frameWidth() const override { return width; }
  const std::optional<ScriptValue>& frameHeight() const override { return height; }

  std::string name;
  std::string filename;
  std::optional<ScriptValue> x;
  std::optional<ScriptValue> y;
  std::optional<ScriptValue> width;
  std::optional<ScriptValue> height;
  // Unlike Image and Pdf, this class has no scale field beside rotate and alpha.
  ScriptValue rotate = 0.0;
  ScriptValue alpha = 1.0;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Svg>& fields();
};

// Fills a named block of the page's template with a page of a PDF file.
class Templateblock : public TokenBase<Templateblock, TokenType::Templateblock> {
 public:
  Templateblock() = default;
  Templateblock(std::string name, std::string filename, int page,
                std::optional<ScriptValue> options)
      : name(std::move(name)),
        filename(std::move(filename)),
        page(page),
        options(std::move(options)) {}

  std::string name;
  std::string filename;
  int page = 1;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Templateblock>& fields();
};

// Fills a named image block of the page's template with an image.
class Templateimage : public TokenBase<Templateimage, TokenType::Templateimage> {
 public:
  std::string name;
  std::string filename;
  // The counterpart in Templateblock is called options, so code that handles both kinds of token
  // cannot use one member name for them.
  std::optional<ScriptValue> fitoptions;
  ScriptValue alpha = 1.0;
  std::optional<std::string> comment;

  static const TokenFields<Templateimage>& fields();
};

// Places the page's template page.
class Templatepage : public EnvelopeToken<Templatepage, TokenType::Templatepage> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// Fills a named block of the page's template with a page of a PDF file.
class Templatepdf : public TokenBase<Templatepdf, TokenType::Templatepdf> {
 public:
  std::string name;
  std::string filename;
  int page = 1;
  std::optional<ScriptValue> fitoptions;
  ScriptValue alpha = 1.0;
  std::optional<std::string> comment;

  static const TokenFields<Templatepdf>& fields();
};

// Fills a named text block of a loaded template with the text of its CDATA
// children.
class Templatetext : public TokenBase<Templatetext, TokenType::Templatetext> {
 public:
  // Two names are needed here: this one picks the loaded template, and name picks the text block
  // in it.
  std::string templateName;
  std::string name;
  std::string flowtype = "xhtml";
  std::optional<ScriptValue> textoptions;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;
  bool useBlock = false;

  static const TokenFields<Templatetext>& fields();
};
