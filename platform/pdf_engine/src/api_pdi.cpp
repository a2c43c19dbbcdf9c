// Imported PDF documents and pages.
#include <qpdf/QPDFExc.hh>

#include "api_guard.h"
#include "error_policy.h"
#include "mapped_input.h"
#include "number_text.h"
#include "option_list.h"
#include "placement.h"
#include "rectangle_path.h"
#include "text/matchbox.h"

using namespace pdfengine;

namespace {

// Opens PDF files for import, hands out handles for their pages and places those pages on the
// current output page. A document keeps its page list and the set of page handles opened from it,
// while a page keeps the document's handle, so closing either side can update the other. The usual
// order is open document, open page, fit, then query, as placement values exist only after a fit.
// openPdf is the loader passed to e.sources; it turns qpdf's exceptions into engine errors that
// show the caller's file name, not the resolved path.
std::shared_ptr<QPDF> openPdf(const std::string& path, const std::string& shown) {
  std::shared_ptr<InputSource> input = mapInputFile(path, shown);
  std::shared_ptr<QPDF> pdf = newQuietPdf();
  // Makes qpdf copy stream data as soon as objects are taken over into another file, so the output
  // does not depend on this object and its input staying alive until it is written.
  pdf->setImmediateCopyFrom(true);
  // QPDFExc derives from std::exception, so its handler has to come first, or password and damage
  // errors would end in the general message.
  try {
    pdf->processInputSource(input);
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password)
      throw EngineError(kErrPdf, "PDF file '" + shown + "' is protected by a password");
    throw EngineError(kErrPdf,
                      "PDF file '" + shown + "' is damaged (" + e.getMessageDetail() + ")");
  } catch (const std::exception& e) {
    throw EngineError(kErrPdf, "PDF file '" + shown + "' cannot be read (" + e.what() + ")");
  }
  return pdf;
}

}  // namespace

extern "C" {

// Accepted and ignored: `inmemory` (input files are always read on demand).
int PDF_open_pdi_document(PDF* p, const char* filename, int len, const char* optlist) {
  return guarded(p, "PDF_open_pdi_document", -1, [&](Engine& e) {
    checkErrorPolicy(OptionList::parse(textArg(optlist), {"errorpolicy"}, {"inmemory"}));
    const std::string name = textArg(filename, len);
    if (name.empty()) throw EngineError(kErrArgument, "PDF file name must not be empty");
    auto document = std::make_unique<ImportedDocument>();
    document->filename = name;
    const std::string path = e.resolveFile(name);
    // The loader is a callback, so openPdf runs only when e.sources asks for it. The resolved path
    // locates the file, the name serves for messages.
    SourceFile source = e.sources.open(path, [&] { return openPdf(path, name); });
    document->pdf = source.pdf;
    document->prepared = source.prepared;
    try {
      // Walking the page tree here reports a damaged one at opening. The document gets its handle
      // only afterwards, so a failure leaves none behind.
      document->pages = document->pdf->getAllPages();
    } catch (const std::exception& err) {
      throw EngineError(kErrPdf,
                        "PDF file '" + name + "' has a damaged page tree (" + err.what() + ")");
    }
    return e.pdiDocuments.add(std::move(document));
  });
}

void PDF_close_pdi_document(PDF* p, int doc) {
  guardedVoid(p, "PDF_close_pdi_document", [&](Engine& e) {
    ImportedDocument& document = e.pdiDocuments.get(doc);
    // Pages are removed directly and not through PDF_close_pdi_page, which erases from the very
    // set this loop walks. The document goes last because the loop still reads from it.
    for (int page : document.openPages) e.pdiPages.remove(page);
    e.pdiDocuments.remove(doc);
  });
}

int PDF_open_pdi_page(PDF* p, int doc, int pagenumber, const char* optlist) {
  return guarded(p, "PDF_open_pdi_page", -1, [&](Engine& e) {
    ImportedDocument& document = e.pdiDocuments.get(doc);
    const OptionList options = OptionList::parse(textArg(optlist), {"cloneboxes", "pdiusebox"});
    // Page numbers start at 1: a file with 3 pages accepts 1 to 3, and page 3 is pages[2].
    if (pagenumber < 1 || pagenumber > static_cast<int>(document.pages.size()))
      throw EngineError(kErrArgument, "Page " + intText(pagenumber) +
                                          " does not exist in PDF "
                                          "file '" +
                                          document.filename + "' (it has " +
                                          intText(static_cast<long long>(document.pages.size())) +
                                          " pages)");
    auto page = std::make_unique<ImportedPage>();
    // Stored as a handle, not a pointer, so that closing the page can look the document up and
    // cope with its absence.
    page->document = doc;
    page->pdf = document.pdf;
    page->prepared = document.prepared;
    page->filename = document.filename;
    page->page = document.pages[pagenumber - 1];
    page->pageNumber = pagenumber;
    page->geometry = readPageGeometry(page->page);
    page->cloneBoxes = options.flag("cloneboxes", false);
    if (options.has("pdiusebox"))
      page->useBox = parseBoxName("pdiusebox", options.keyword("pdiusebox", "crop"));
    const int handle = e.pdiPages.add(std::move(page));
    // Registers the handle so that closing the document also removes this page.
    document.openPages.insert(handle);
    return handle;
  });
}

void PDF_close_pdi_page(PDF* p, int page) {
  guardedVoid(p, "PDF_close_pdi_page", [&](Engine& e) {
    ImportedPage& imported = e.pdiPages.get(page);
    // Has to happen before the removal below, since `imported` refers to the entry that is removed
    // there.
    if (ImportedDocument* document = e.pdiDocuments.find(imported.document))
      document->openPages.erase(page);
    e.pdiPages.remove(page);
  });
}

void PDF_fit_pdi_page(PDF* p, int page, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_fit_pdi_page", [&](Engine& e) {
    ImportedPage& imported = e.pdiPages.get(page);
    const OptionList options =
        OptionList::parse(textArg(optlist), {"adjustpage", "cloneboxes", "orientate", "boxsize",
                                             "fitmethod", "position", "scale", "matchbox"});
    PlaceRequest request;
    request.x = x;
    request.y = y;
    request.fit.read(options);
    request.adjustPage = options.flag("adjustpage", false);
    // The value given when the page was opened serves as the default, and this call may override
    // it.
    const bool cloneBoxes = options.flag("cloneboxes", imported.cloneBoxes);
    request.cloneBoxes = cloneBoxes;
    const bool opened = imported.cloneBoxes;
    // The override is in place only during placement and is put back on success and on failure. A
    // page opened with cloneboxes and fitted once without it still has it for the next fit.
    // Rethrowing lets the guard record the error.
    imported.cloneBoxes = cloneBoxes;
    try {
      placeImportedPage(e, imported, request);
    } catch (...) {
      imported.cloneBoxes = opened;
      throw;
    }
    imported.cloneBoxes = opened;
    // Must follow the placement, which supplies the corners used here.
    if (const OptionValue* matchbox = options.find("matchbox"))
      text::recordMatchbox(e.page(), *matchbox, imported.lastPlacement->corners);
  });
}

double PDF_info_pdi_page(PDF* p, int page, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_info_pdi_page", -1.0, [&](Engine& e) -> double {
    const ImportedPage& imported = e.pdiPages.get(page);
    OptionList::parse(textArg(optlist), {});
    const std::string key = lowerCase(textArg(keyword));
    const auto& placed = imported.lastPlacement;
    if (key == "width" || key == "objectwidth") return imported.visibleWidth();
    if (key == "height" || key == "objectheight") return imported.visibleHeight();
    if (key == "rotate") return imported.geometry.rotate;
    // Before the first fit both scales read 1; afterwards they come from the latest placement.
    if (key == "fitscalex") return placed ? placed->scaleX : 1;
    if (key == "fitscaley") return placed ? placed->scaleY : 1;
    // A path around the placed page; -1 (no path) before it is placed.
    if (key == "boundingbox") return placed ? rectanglePath(e, placed->corners) : -1;
    if (key.size() == 2 && (key[0] == 'x' || key[0] == 'y') && key[1] >= '1' && key[1] <= '4') {
      if (!placed) return 0;
      // The digits 1 to 4 become indexes 0 to 3, so "y3" reads the y of corners[2].
      const Point& corner = placed->corners[key[1] - '1'];
      return key[0] == 'x' ? corner.x : corner.y;
    }
    throw EngineError(kErrArgument, "Unknown keyword '" + textArg(keyword) + "' for info_pdi_page");
  });
}

}  // extern "C"
