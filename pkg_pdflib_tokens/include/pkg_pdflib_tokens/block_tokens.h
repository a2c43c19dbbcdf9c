/*
 * Holds the data form of a page's block definitions and of its annotations, as plain public
 * fields. readToken default-constructs such a token, fills it through the table that fields()
 * returns and then reads the children; toJson writes from the same table, and copyWith copies the
 * whole object and then each child. The image, info and text blocks get their fields, constructor
 * and table from NamedBlock, while the other classes here declare their own. The constructors
 * store what they are given without checking it.
 */
#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_enums/token_field_enums.h"
#include "pkg_pdflib_tokens/token_base.h"

// The container of a page's block definitions; its flags draw an overlay of
// the blocks and page boxes.
class Blocks : public TokenBase<Blocks, TokenType::Blocks> {
 public:
  // Must stay although it does nothing: the constructor below suppresses the implicit one, and
  // readToken builds the empty token with make_shared before it fills the fields.
  Blocks() = default;
  Blocks(TokenList children, std::string fontname, double fontsize,
         std::optional<ScriptValue> options)
      : TokenBase(std::move(children)),
        fontname(std::move(fontname)),
        fontsize(fontsize),
        options(std::move(options)) {}

  // Separate from the bleed of a Pdfblock, which starts at 3; nothing in these classes passes one
  // on to the other.
  double bleed = 0;
  bool showgrid = false;
  bool showlayout = false;
  bool showpageboxes = false;
  std::string fontname;
  double fontsize = 10;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  // A member left out of this table is still carried over by copyWith, but toJson does not write
  // it and readToken does not fill it.
  static const TokenFields<Blocks>& fields();
};

// A named block that receives a page of a PDF file.
class Pdfblock : public TokenBase<Pdfblock, TokenType::Pdfblock> {
 public:
  Pdfblock() = default;
  Pdfblock(int row, int column, std::string name, std::optional<ScriptValue> llx,
           std::optional<ScriptValue> lly, std::optional<ScriptValue> urx,
           std::optional<ScriptValue> ury, double bleed, FitOrientation orientate,
           double fitboxrotate, int defaultpdfpage)
      : row(row),
        column(column),
        name(std::move(name)),
        llx(std::move(llx)),
        lly(std::move(lly)),
        urx(std::move(urx)),
        ury(std::move(ury)),
        bleed(bleed),
        orientate(orientate),
        fitboxrotate(fitboxrotate),
        defaultpdfpage(defaultpdfpage) {}

  int row = 0;
  int column = 0;
  std::string name;
  std::optional<ScriptValue> llx;
  std::optional<ScriptValue> lly;
  std::optional<ScriptValue> urx;
  std::optional<ScriptValue> ury;
  double bleed = 3;
  FitOrientation orientate = FitOrientation::north;
  double fitboxrotate = 0;
  int defaultpdfpage = 1;
  std::optional<std::string> comment;

  static const TokenFields<Pdfblock>& fields();
};

// The fields shared by the image, info and text blocks.
template <class Self, TokenType kType>
class NamedBlock : public TokenBase<Self, kType> {
 public:
  // The blocks below inherit the other constructor but not this one; their implicit default
  // constructors call it.
  NamedBlock() = default;
  NamedBlock(std::string name, std::optional<ScriptValue> llx, std::optional<ScriptValue> lly,
             std::optional<ScriptValue> urx, std::optional<ScriptValue> ury,
             FitOrientation orientate)
      : name(std::move(name)),
        llx(std::move(llx)),
        lly(std::move(lly)),
        urx(std::move(urx)),
        ury(std::move(ury)),
        orientate(orientate) {}

  std::string name;
  std::optional<ScriptValue> llx;
  std::optional<ScriptValue> lly;
  std::optional<ScriptValue> urx;
  std::optional<ScriptValue> ury;
  FitOrientation orientate = FitOrientation::north;
  std::optional<std::string> comment;

  static const TokenFields<Self>& fields() {
    using Box = std::optional<ScriptValue> Self::*;
    // Members declared in NamedBlock have the type pointer to member of NamedBlock, so each is
    // cast to a pointer to member of Self, which TokenFields<Self> works with. Each block class
    // has its own table, built on the first call and kept until the program ends, so the returned
    // reference stays valid. The entries stand in the order of the JSON keys.
    static const TokenFields<Self> table{
        {"name", static_cast<std::string Self::*>(&Self::name), ""},
        {"llx", static_cast<Box>(&Self::llx)},
        {"lly", static_cast<Box>(&Self::lly)},
        {"urx", static_cast<Box>(&Self::urx)},
        {"ury", static_cast<Box>(&Self::ury)},
        {"orientate", static_cast<FitOrientation Self::*>(&Self::orientate), FitOrientation::north},
        {"comment", static_cast<std::optional<std::string> Self::*>(&Self::comment)},
    };
    return table;
  }
};

// A named block that receives an image.
class Imageblock : public NamedBlock<Imageblock, TokenType::Imageblock> {
 public:
  using NamedBlock::NamedBlock;
};

// A named block for slug-line information.
class Infoblock : public NamedBlock<Infoblock, TokenType::Infoblock> {
 public:
  using NamedBlock::NamedBlock;
};

// A named block that receives text.
class Textblock : public NamedBlock<Textblock, TokenType::Textblock> {
 public:
  using NamedBlock::NamedBlock;
};

// One PDF annotation of the page; a Text annotation's contents are the texts
// of its CDATA children.
class Annotation : public TokenBase<Annotation, TokenType::Annotation> {
 public:
  std::optional<ScriptValue> llx;
  std::optional<ScriptValue> lly;
  std::optional<ScriptValue> urx;
  std::optional<ScriptValue> ury;
  // Each annotation starts with this same name, so two that are never given one both hold
  // "annot_0"; no number is counted up here.
  std::string name = "annot_0";
  std::string title;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;
  AnnotationType annotationType = AnnotationType::Text;

  static const TokenFields<Annotation>& fields();
};
