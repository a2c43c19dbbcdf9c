/*
 * Manages the engine handles needed to read existing PDF files through one PdflibWrapper. PdiScope
 * provides a document context and hands out a PdiDocument, whose handle PdiPage then uses for its
 * lookups by path. In both owning types a handle of -1 means closed; moving or closing restores
 * it, so a document is not ended twice.
 */
#include "pkg_pdflib/pdi.h"

#include <filesystem>
#include <stdexcept>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"

// --- PdiScope ------------------------------------------------------------------

PdiScope::~PdiScope() {
  // An exception leaving a destructor would terminate the program, so it stops here.
  try {
    doClose();
  } catch (...) {
    // The engine refused to end the scratch document; nothing else to release.
  }
}

PdiScope::PdiScope(PdiScope&& other) noexcept : wrapper_(other.wrapper_), handle_(other.handle_) {
  // The moved-from object must look closed, or its destructor would end the document that now
  // belongs to the new owner.
  other.handle_ = -1;
}

std::optional<double> PdiScope::getScope(PdflibWrapper& wrapper) {
  // From major version 9 the scope is already a number; before that it is a word, mapped here to
  // the same numbers. Words other than these two give no value, which doOpen handles like 0.
  if (wrapper.get_majorversion() >= 9) return wrapper.get_option("scope", "");
  const std::string scope = wrapper.get_parameter("scope", 0);
  if (scope == "object") return 0.0;
  if (scope == "page") return 1.0;
  return std::nullopt;
}

bool PdiScope::doOpen() {
  if (handle_ != -1) doClose();
  const std::optional<double> scope = getScope(*wrapper_);
  if (!scope || *scope == 0) {
    handle_ = wrapper_->begin_document("", "");
    wrapper_->begin_page_ext(1, 1, "");
  } else {
    // The value -2 marks a context that already existed: it differs from -1, so opening succeeds,
    // and it is negative, so doClose leaves that context alone.
    handle_ = -2;
  }
  return handle_ != -1;
}

void PdiScope::doClose() {
  const std::int64_t handle = handle_;
  // Cleared before the engine calls, so if one throws, the destructor does not try to end the same
  // document again.
  handle_ = -1;
  if (handle >= 0) {
    wrapper_->end_page_ext("");
    wrapper_->end_document();
  }
}

PdiDocument PdiScope::getDocument() const {
  return PdiDocument(*wrapper_);
}

// --- PdiDocument -----------------------------------------------------------------

PdiDocument::~PdiDocument() {
  try {
    doClose();
  } catch (...) {
    // The engine refused to close the document; nothing else to release.
  }
}

PdiDocument::PdiDocument(PdiDocument&& other) noexcept
    : wrapper_(other.wrapper_), handle_(other.handle_) {
  other.handle_ = -1;
}

bool PdiDocument::doOpen(const std::string& file) {
  if (handle_ != -1) doClose();
  std::error_code ignored;
  // The error_code overload returns false instead of throwing, so a path that cannot be examined
  // is also reported as not found.
  if (!std::filesystem::is_regular_file(file, ignored))
    throw std::runtime_error("File not found: " + file);
  const std::optional<double> scope = PdiScope::getScope(*wrapper_);
  if (scope && *scope == 0) {
    const std::string text = wrapper_->get_parameter("scope", 0);
    if (text.empty()) {
      throw std::runtime_error("Invalid scope '" + text +
                               "'. Please use new Scope().doOpen() to create a valid context.");
    }
  }
  handle_ = wrapper_->open_pdi_document(file, "");
  return handle_ != -1;
}

void PdiDocument::doClose() {
  const std::int64_t handle = handle_;
  handle_ = -1;
  if (handle != -1) wrapper_->close_pdi_document(static_cast<int>(handle));
}

int PdiDocument::getPageCount() {
  return static_cast<int>(wrapper_->pcos_get_number(static_cast<int>(handle_), "length:pages"));
}

// --- PdiPage -----------------------------------------------------------------------

double PdiPage::getHeight() {
  return _pcos_get_number("/height");
}

double PdiPage::_pcos_get_number(const std::string& key) {
  // With page index 2 and key "/height" the path is "pages[2]/height", so the key must bring its
  // own slash.
  const std::string path = "pages[" + intToText(pageIndex_) + "]" + key;
  if (auto it = numberCache_.find(path); it != numberCache_.end()) return it->second;
  PdflibWrapper& wrapper = document_->wrapper();
  const int doc = static_cast<int>(document_->handle());
  const std::string type = wrapper.pcos_get_string(doc, "type:" + path);
  double value;
  // A missing entry counts as 0 and is cached like a real one; an unexpected type throws before
  // anything is cached.
  if (type == "null") {
    value = 0;
  } else if (type == "number" || type == "boolean") {
    value = wrapper.pcos_get_number(doc, path);
  } else {
    throw std::runtime_error("Unknown type " + type);
  }
  numberCache_.emplace(path, value);
  return value;
}
