/*
 * Holds the data form of a document's resources: containers that group definitions, and the
 * definitions themselves. A container adds no field to the comment it gets from EnvelopeToken, so
 * the containers differ only in their kind, from which allowedChildren() looks up what they
 * accept. A definition carries a name along with the file, colour values or options behind it.
 * Nothing is opened or registered by these classes; they only keep the values for reading, writing
 * and copying.
 */
#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_tokens/envelope_token.h"

// Containers of a document's resource definitions.

class Colors : public EnvelopeToken<Colors, TokenType::Colors> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

class Fonts : public EnvelopeToken<Fonts, TokenType::Fonts> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// The container only. Makegraphicsstate defines one named state, and the singular Graphicsstate
// token applies a state to its children.
class Graphicsstates : public EnvelopeToken<Graphicsstates, TokenType::Graphicsstates> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// Likewise the plural form is the container, Makelayer defines a layer and Layer puts its children
// on one.
class Layers : public EnvelopeToken<Layers, TokenType::Layers> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

class Masterpages : public EnvelopeToken<Masterpages, TokenType::Masterpages> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

class Templates : public EnvelopeToken<Templates, TokenType::Templates> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// The style macros of the document's text flows, one per CDATA child.
class Stylesheet : public EnvelopeToken<Stylesheet, TokenType::Stylesheet> {
 public:
  using EnvelopeToken::EnvelopeToken;
};

// Resource definitions.

// A spot colour with a CMYK alternate, or a tint of an earlier spot colour.
class Makespotcolor : public TokenBase<Makespotcolor, TokenType::Makespotcolor> {
 public:
  Makespotcolor() = default;
  // All five parameters are texts, so arguments in the wrong order still compile. spot stays empty
  // and alpha stays 1.
  Makespotcolor(std::string name, std::string c, std::string m, std::string y, std::string k)
      : name(std::move(name)), c(std::move(c)), m(std::move(m)), y(std::move(y)), k(std::move(k)) {}

  std::string name;
  std::string c;
  std::string m;
  std::string y;
  std::string k;
  std::string spot;
  double alpha = 1;
  std::optional<std::string> comment;

  static const TokenFields<Makespotcolor>& fields();
};

// A font file loaded under a font name.
class Loadfont : public TokenBase<Loadfont, TokenType::Loadfont> {
 public:
  Loadfont() = default;
  // The defaults repeat those of the members below and must be changed together with them;
  // otherwise a font built here with two arguments would differ from one that was
  // default-constructed. An options argument replaces the whole default text: passing
  // "subsetting=true" leaves "embedding=true" out unless the caller repeats it.
  Loadfont(std::string name, std::string filename, std::string encoding = "unicode",
           std::string options = "embedding=true")
      : name(std::move(name)),
        filename(std::move(filename)),
        encoding(std::move(encoding)),
        options(std::move(options)) {}

  std::string name;
  std::string filename;
  std::string encoding = "unicode";
  std::string options = "embedding=true";
  std::optional<std::string> comment;

  static const TokenFields<Loadfont>& fields();
};

// A PDF file opened as the source of master pages.
class Loadmasterpage : public TokenBase<Loadmasterpage, TokenType::Loadmasterpage> {
 public:
  Loadmasterpage() = default;
  Loadmasterpage(std::string name, std::string filename,
                 std::optional<ScriptValue> options = std::nullopt)
      : name(std::move(name)), filename(std::move(filename)), options(std::move(options)) {}

  std::string name;
  std::string filename;
  // An empty optional means that no options were given, which stays distinct from options given as
  // an empty text.
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Loadmasterpage>& fields();
};

// A PDF file opened as a template with named blocks.
class Loadtemplate : public TokenBase<Loadtemplate, TokenType::Loadtemplate> {
 public:
  Loadtemplate() = default;
  Loadtemplate(std::string name, std::string filename,
               std::optional<ScriptValue> options = std::nullopt)
      : name(std::move(name)), filename(std::move(filename)), options(std::move(options)) {}

  std::string name;
  std::string filename;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Loadtemplate>& fields();
};

// A named graphics state.
class Makegraphicsstate : public TokenBase<Makegraphicsstate, TokenType::Makegraphicsstate> {
 public:
  Makegraphicsstate() = default;
  // Explicit because one argument is enough to call it; without that, a plain string could turn
  // into a token unnoticed.
  explicit Makegraphicsstate(std::string name, std::optional<ScriptValue> options = std::nullopt)
      : name(std::move(name)), options(std::move(options)) {}

  std::string name;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Makegraphicsstate>& fields();
};

// A named PDF layer.
class Makelayer : public TokenBase<Makelayer, TokenType::Makelayer> {
 public:
  Makelayer() = default;
  explicit Makelayer(std::string name, std::optional<ScriptValue> options = std::nullopt)
      : name(std::move(name)), options(std::move(options)) {}

  std::string name;
  std::optional<ScriptValue> options;
  std::optional<std::string> comment;

  static const TokenFields<Makelayer>& fields();
};
