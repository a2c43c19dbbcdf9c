#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_tokens/token_base.h"

// The root of every script: the run-wide engine settings.
class Pdflib : public TokenBase<Pdflib, TokenType::Pdflib> {
 public:
  Pdflib() = default;
  explicit Pdflib(TokenList children) : TokenBase(std::move(children)) {}

  // Validates the whole tree below this root; answers the root.
  Pdflib& doValidate();

  bool logging = false;
  std::string basepath;
  std::string searchpath;
  bool showgrid = false;
  double gridsize = 10;
  bool verbose = false;
  std::optional<std::string> comment;

  static const TokenFields<Pdflib>& fields();
};

// One PDF file to produce.
class Document : public TokenBase<Document, TokenType::Document> {
 public:
  Document() = default;
  Document(TokenList children, std::string filename)
      : TokenBase(std::move(children)), filename(std::move(filename)) {}

  using TokenBase::copyWith;
  // A deep copy that writes to another file.
  std::shared_ptr<Document> copyWith(std::string newFilename) const;

  std::string filename;
  std::string intermediate;
  std::string tempdirname;
  std::string options =
      "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers";
  std::string author = "Vantorel BV";
  std::string title;
  std::string subject;
  std::string imposition;
  std::string metadata;
  std::string filenamecomposer;
  std::optional<std::string> comment;

  static const TokenFields<Document>& fields();
};

// One new page of a document.
class Page : public TokenBase<Page, TokenType::Page> {
 public:
  Page() = default;
  explicit Page(TokenList children) : TokenBase(std::move(children)) {}

  ScriptValue width = 595.0;
  ScriptValue height = 842.0;
  std::string master;
  int masterpage = 1;
  std::string masterpages;
  std::string template_;  // key "template"
  int templatepage = 1;
  ScriptValue options = "topdown=true";
  std::string mediabox;
  std::string cropbox;
  std::string trimbox;
  std::string bleedbox;
  std::string artbox;
  std::optional<std::string> comment;

  static const TokenFields<Page>& fields();
};

// Copies pages of an existing PDF file into the document as new pages.
class Mergepdf : public TokenBase<Mergepdf, TokenType::Mergepdf> {
 public:
  Mergepdf() = default;
  Mergepdf(std::string filename, PageOrientation orientation, int page)
      : filename(std::move(filename)), page(page), orientation(orientation) {}

  std::string filename;
  int page = 0;
  std::string pages;
  bool allpages = false;
  bool withAnnotations = false;
  PageOrientation orientation = PageOrientation::unknown;
  std::optional<ScriptValue> options;
  ScriptValue mergeoptions = "adjustpage=true cloneboxes=true";
  std::optional<std::string> comment;

  static const TokenFields<Mergepdf>& fields();
};
