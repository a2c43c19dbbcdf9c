// Engine object, global options, string table and the error channel.
#include <new>

#include "api_guard.h"
#include "number_text.h"
#include "option_list.h"
#include "pdf_engine/pdflib.h"

using namespace pdfengine;

extern "C" {

// Creates and destroys the engine behind the C handle, sets and reads global options, and hands
// out strings and the last error. Calls that can fail run through guarded, which clears the error
// record on entry; the error getters read the engine directly, because a guarded getter would wipe
// what it is asked for. Text options come back as a number, an index that PDF_get_string turns
// into characters. A failed allocation yields a null handle, which the other calls here accept.
PDF* PDF_new(void) {
  return new (std::nothrow) PDF_s();
}

void PDF_delete(PDF* p) {
  delete p;
}

void PDF_set_option(PDF* p, const char* optlist) {
  guardedVoid(p, "PDF_set_option", [&](Engine& e) {
    const OptionList options =
        OptionList::parse(textArg(optlist), {"filenamehandling", "stringformat", "errorpolicy",
                                             "searchpath", "fontoutline", "textformat", "logging"});
    // Options take effect one by one, so those handled before a bad value stay in force when the
    // call fails.
    for (const auto& [key, value] : options.entries()) {
      if (key == "searchpath") {
        // Directories are appended to the existing list, never replacing it, and empty items are
        // skipped.
        for (const OptionValue& item : value.items())
          if (!item.text().empty()) e.searchPath().push_back(item.text());
      } else if (key == "logging") {
        // logging={filename=<file> [remove]}, or logging=false to stop.
        if (!value.braced()) {
          // An unbraced value is read as a boolean: false closes the log, true changes nothing.
          if (!parseBoolean(key, value)) e.log().close();
          continue;
        }
        // The braced value is an option list of its own, parsed again with its own keys.
        const OptionList log = OptionList::parse(value.raw(), {"filename", "remove"});
        const std::string file = log.text("filename");
        if (file.empty()) throw EngineError(kErrOption, "Option 'logging' needs a filename");
        e.log().open(file, log.flag("remove", false));
      } else if (key == "errorpolicy") {
        const std::string policy = lowerCase(value.text());
        if (policy != "return" && policy != "exception" && policy != "legacy")
          throw EngineError(kErrOptionValue,
                            "Option 'errorpolicy' has the unknown keyword '" + value.text() + "'");
        // "exception" and "legacy" have the same effect here: both switch the flag off.
        e.errorPolicyReturn = policy == "return";
      } else if (key == "filenamehandling" || key == "stringformat" || key == "textformat") {
        const std::string word = lowerCase(value.text());
        // Texts arrive as UTF-8 and file names are handed to the system as
        // they are, which is what these settings ask for.
        static const char* accepted[] = {"unicode", "utf8", "auto", "legacy", "honorlang"};
        // The word is only checked against the list and nothing is stored. One list serves the
        // three options, so each accepts the same words.
        bool ok = false;
        for (const char* a : accepted) ok = ok || word == a;
        if (!ok)
          throw EngineError(kErrOptionValue, "Option '" + key + "' has the unsupported value '" +
                                                 value.text() + "'");
      } else {
        // Of the keys listed above, only fontoutline gets here. Entries are appended, so setting
        // it twice keeps both.
        e.storedOptions().emplace_back(key, value.text());
      }
    }
  });
}

double PDF_get_option(PDF* p, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_get_option", -1.0, [&](Engine& e) -> double {
    const std::string key = lowerCase(textArg(keyword));
    const OptionList options = OptionList::parse(textArg(optlist), {"resourcenumber"});
    if (key == "searchpath") {
      const int n = options.integer("resourcenumber", 1);
      // Numbering starts at 1, and a number past the end answers -1 without recording an error, so
      // a caller can count up until -1 appears.
      if (n < 1 || n > static_cast<int>(e.searchPath().size())) return -1;
      return e.addString(e.searchPath()[n - 1]);
    }
    // The page is tested first, since an open page also lies within a document.
    if (key == "scope") return e.inPage() ? 2 : e.inDocument() ? 1 : 0;
    if (key == "major") return 10;
    if (key == "minor" || key == "revision") return 0;
    throw EngineError(kErrUnknownOption, "Unknown keyword '" + key + "' for get_option");
  });
}

const char* PDF_get_string(PDF* p, int idx, const char* optlist) {
  return guarded(p, "PDF_get_string", "", [&](Engine& e) -> const char* {
    // Parsed for checking only; the result is dropped, as the call has no options.
    OptionList::parse(textArg(optlist), {});
    const std::string* text = e.string(idx);
    if (!text) throw EngineError(kErrArgument, "String index " + intText(idx) + " is not valid");
    // Points into the engine's own string, not a copy, so the caller must not free it.
    return text->c_str();
  });
}

const char* PDF_get_errmsg(PDF* p) {
  if (p == nullptr) return "";
  return p->engine.errorMessage().c_str();
}

int PDF_get_errnum(PDF* p) {
  if (p == nullptr) return 0;
  return p->engine.errorNumber();
}

const char* PDF_get_apiname(PDF* p) {
  if (p == nullptr) return "";
  return p->engine.apiName().c_str();
}

}  // extern "C"
