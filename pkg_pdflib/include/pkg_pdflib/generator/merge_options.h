#pragma once

#include <string>

#include "pkg_pdflib_enums/token_field_enums.h"

class Logger;
class PdflibWrapper;

// The option texts and page lists with which pages of another PDF file are
// copied into the document being written, one output page per copied page.

// The page numbers to copy, comma-separated: "1,…,N" for all pages of a file
// of `pageCount` pages (empty below 1), else `pages`; when that is empty the
// single `page`.
std::string mergePageListText(bool allpages, const std::string& pages, int page, double pageCount);

// The turn that brings a page of orientation `own` to the `wanted`
// orientation: empty when nothing is wanted, when the page already has that
// orientation or when the page is square; " orientate=west" (a quarter turn
// counter-clockwise) when portrait and landscape differ.
std::string mergeOrientationText(PageOrientation wanted, PageOrientation own);

// The options for opening a page: none for a page that is turned; otherwise
// "cloneboxes=false" when the merge options hold it, "cloneboxes=true" when
// they name cloneboxes at all, else none.
std::string mergePageOpenOptions(const std::string& orientationText,
                                 const std::string& mergeOptions);

// The options for placing a page: "adjustpage" and the turn for a turned
// page, else the merge options followed by the (empty) turn.
std::string mergeFitOptions(const std::string& orientationText, const std::string& mergeOptions);

// The key under which an opened page is kept for reuse within a document.
std::string mergePageKey(const std::string& pageItem, const std::string& path,
                         const std::string& mergeOptions);

// Copies annotation `index` of the list at `annotsPath` ("pages[0]/annots")
// of import document `doc` onto the open output page when it is a text
// annotation, with its rectangle, contents, name, title and colour; what it
// lacks is logged on `logger` and defaults to zero or the empty text.
void copyTextAnnotation(PdflibWrapper& wrapper, Logger& logger, int doc,
                        const std::string& annotsPath, int index);
