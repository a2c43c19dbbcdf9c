// Output documents, document info and pages.

#include <unistd.h>

#include "api_guard.h"
#include "drawing_types.h"
#include "number_text.h"
#include "option_list.h"
#include "page_boxes.h"
#include "pdf_engine/pdflib.h"
#include "poca.h"
#include "text/text_engine.h"

using namespace pdfengine;

namespace pdfengine {

// Opens and closes output documents and their pages and checks each step's options before the
// engine's state changes. The engine holds one document and one page at a time; a document is
// built from its settings, receives finished pages and info entries, and is written when it ends.
// Ending takes the page or document out of the engine, so the next one can begin. Page boxes are
// read as four numbers, left, bottom, right, top, and a box that is not given yields no value
// instead of an error.
std::optional<Rect> boxOption(const OptionList& options, const char* key) {
  auto values = options.numbers(key, 4);
  if (!values) return std::nullopt;
  const Rect r{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
  // Equal edges count as empty: 0 0 595 842 passes, while 0 0 0 842 has no width and is refused.
  if (r.urx <= r.llx || r.ury <= r.lly)
    throw EngineError(kErrOptionValue,
                      std::string("Option '") + key + "' describes an empty or inverted box");
  return r;
}

}  // namespace pdfengine

namespace {

// Works on the text alone: "out/a.pdf" gives "out", "a.pdf" gives "." and "/a.pdf" gives "/",
// where cutting at the slash would leave nothing.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

extern "C" {

// Accepted and ignored: `optimize` (output is always written compactly) and
// `tempdirname` (temporary files are made beside the target file).
int PDF_begin_document(PDF* p, const char* filename, int len, const char* optlist) {
  return guarded(p, "PDF_begin_document", -1, [&](Engine& e) {
    if (e.inDocument())
      throw EngineError(kErrScope, "Function 'PDF_begin_document' must not be called in '" +
                                       std::string(e.scopeName()) + "' scope");
    const OptionList options = OptionList::parse(
        textArg(optlist),
        {"compatibility", "linearize", "objectstreams", "openmode", "errorpolicy"},
        {"optimize", "tempdirname"});
    DocumentSettings settings;
    settings.filename = textArg(filename, len);
    if (options.has("compatibility")) {
      settings.compatibility = options.text("compatibility");
      static const char* versions[] = {"1.3", "1.4", "1.5", "1.6", "1.7", "2.0"};
      bool ok = false;
      for (const char* v : versions) ok = ok || settings.compatibility == v;
      if (!ok)
        throw EngineError(kErrOptionValue, "Option 'compatibility' has the unsupported value '" +
                                               settings.compatibility + "'");
    }
    settings.linearize = options.flag("linearize", false);
    // Giving the option turns object streams on, and the word "none" anywhere in the list turns
    // them off for good: "none fonts" ends as off, because the other words are only checked for
    // spelling.
    if (const OptionValue* streams = options.find("objectstreams")) {
      settings.objectStreams = true;
      for (const OptionValue& item : streams->items()) {
        const std::string word = lowerCase(item.text());
        if (word == "none")
          settings.objectStreams = false;
        else if (word != "other" && word != "all" && word != "fonts" && word != "xmp")
          throw EngineError(kErrOptionValue,
                            "Option 'objectstreams' has the unknown keyword '" + item.text() + "'");
      }
    }
    settings.openmode = options.keyword("openmode", "");
    static const char* modes[] = {"",           "none",   "outlines",   "thumbnails",
                                  "fullscreen", "layers", "attachments"};
    bool modeOk = false;
    for (const char* m : modes) modeOk = modeOk || settings.openmode == m;
    if (!modeOk)
      throw EngineError(kErrOptionValue,
                        "Option 'openmode' has the unknown keyword '" + settings.openmode + "'");
    // The policy is kept on the engine, not in the document settings, and stays as it was when the
    // option is absent. "legacy" is treated like "exception".
    if (options.has("errorpolicy")) {
      const std::string policy = options.keyword("errorpolicy", "exception");
      if (policy != "return" && policy != "exception" && policy != "legacy")
        throw EngineError(kErrOptionValue,
                          "Option 'errorpolicy' has the unknown keyword '" + policy + "'");
      e.errorPolicyReturn = policy == "return";
    }
    // Tests the folder, since temporary files are made there beside the target. An unwritable
    // place is thus reported now and not after all pages have been drawn. Without a file name
    // there is no folder to test.
    if (!settings.filename.empty()) {
      const std::string folder = folderOf(settings.filename);
      if (::access(folder.c_str(), W_OK) != 0)
        throw EngineError(kErrFile, "Couldn't open PDF file '" + settings.filename +
                                        "' for writing (" + systemErrorText(errno) + ")");
    }
    // The engine takes ownership here, after all options have passed, so a refused call leaves no
    // document open.
    e.beginDocument(std::make_unique<OutputDocument>(std::move(settings)));
    return 1;
  });
}

void PDF_end_document(PDF* p, const char* optlist) {
  guardedVoid(p, "PDF_end_document", [&](Engine& e) {
    // Parsed only for the check: this function accepts no options.
    OptionList::parse(textArg(optlist), {});
    // Called for its check that a document is open, so that this error comes before the one about
    // an open page.
    e.document();
    if (e.inPage())
      throw EngineError(kErrScope,
                        "Function 'PDF_end_document' must not be called in 'page' "
                        "scope (end the page first)");
    // The document is taken out before the steps that can fail. If finishing or writing throws, it
    // is destroyed with this pointer and the engine is free to begin another.
    std::unique_ptr<OutputDocument> document = e.takeDocument();
    // The text engine must finish its part of the document before write() produces the output.
    e.text().finishDocument(*document, e.documentSerial());
    document->write();
  });
}

void PDF_set_info(PDF* p, const char* key, const char* value) {
  guardedVoid(p, "PDF_set_info", [&](Engine& e) {
    const std::string k = textArg(key);
    if (k.empty()) throw EngineError(kErrArgument, "Document info key must not be empty");
    if (k == "Producer" || k == "CreationDate" || k == "ModDate")
      throw EngineError(kErrArgument, "Document info key '" + k + "' is set by the engine");
    const std::string v = textArg(value);
    // The PDF standard allows just these three values for `Trapped`, spelled with a capital
    // letter; other keys take free text.
    if (k == "Trapped" && v != "True" && v != "False" && v != "Unknown")
      throw EngineError(kErrArgument,
                        "Document info 'Trapped' must be True, False or Unknown, "
                        "not '" +
                            v + "'");
    e.document().setInfo(k, v);
  });
}

void PDF_begin_page_ext(PDF* p, double width, double height, const char* optlist) {
  guardedVoid(p, "PDF_begin_page_ext", [&](Engine& e) {
    e.document();
    if (e.inPage())
      throw EngineError(kErrScope,
                        "Function 'PDF_begin_page_ext' must not be called in 'page' "
                        "scope (end the page first)");
    const OptionList options = OptionList::parse(
        textArg(optlist), {"topdown", "mediabox", "cropbox", "trimbox", "bleedbox", "artbox"});
    const bool topdown = options.flag("topdown", false);
    const std::optional<Rect> media = boxOption(options, "mediabox");
    // A media box replaces width and height, so they are checked only without one. The negated
    // comparisons refuse NaN as well as zero and negative sizes.
    if (!media && (!(width > 0) || !(height > 0)))
      throw EngineError(kErrArgument, "Page size " + realText(width) + " x " + realText(height) +
                                          " is not a valid page size");
    auto page = std::make_unique<OutputPage>(width, height, topdown);
    // Must come before the top-down flip below, which reads the upper edge of the final media box.
    if (media) page->setBox(PageBox::Media, *media);
    const std::pair<const char*, PageBox> others[] = {{"cropbox", PageBox::Crop},
                                                      {"bleedbox", PageBox::Bleed},
                                                      {"trimbox", PageBox::Trim},
                                                      {"artbox", PageBox::Art}};
    for (const auto& [key, box] : others)
      if (auto r = boxOption(options, key)) page->setBox(box, *r);
    // Turns the y axis over so that y = 0 is the top edge: with an upper edge of 842, y = 100
    // lands at 742. The flip goes into both the page content and the recorded matrix; if they
    // differed, positions computed from the matrix, such as annotation rectangles, would miss the
    // drawing.
    if (topdown) {
      const Rect m = page->boxes().at(PageBox::Media);
      const Matrix flip{1, 0, 0, -1, 0, m.ury};
      page->content().matrix(flip);
      page->state().ctm = flip;
    }
    // The page becomes current only after all boxes are valid, so a failed call leaves no page
    // open.
    e.beginPage(std::move(page));
  });
}

void PDF_end_page_ext(PDF* p, const char* optlist) {
  guardedVoid(p, "PDF_end_page_ext", [&](Engine& e) {
    OutputPage& page = e.page();
    const OptionList options = OptionList::parse(textArg(optlist), {"blocks"});
    // Stays uninitialised when no `blocks` option is given, and addPage receives it in that state.
    QPDFObjectHandle pieceInfo;
    if (options.has("blocks")) {
      const int handle = options.integer("blocks", -1);
      // Built while the page is still current, so a bad container handle fails the call with the
      // page left open.
      pieceInfo = blocksPieceInfo(e.document().pdf(), e.containers, handle);
    }
    // Leftovers are closed from the inside out. An unfinished path is ended first, with `n`, which
    // paints nothing, because other operators may not follow path construction. Then the layer is
    // closed, and each saved state gets its `Q`: a depth of 2 writes two.
    if (page.pathOpen) page.content().op("n");
    if (page.layerOpen) page.content().op("EMC");
    for (size_t i = page.saveDepth(); i > 0; --i) page.content().op("Q");
    // `page` still refers to this object, which `finished` now owns. All closing operators must be
    // written before addPage takes over the content.
    std::unique_ptr<OutputPage> finished = e.takePage();
    e.document().addPage(*finished, pieceInfo);
  });
}

}  // extern "C"
