#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "pellmoor/chunk_info.h"
#include "pellmoor/media_info_cache.h"
#include "pkg_core/file_values.h"
#include "pkg_pdflib_tokens/structure_tokens.h"
#include "pkg_spreadsheet/sheet.h"

// The document-info metadata of a stack: "@type" "digitaal", then each
// header-row cell with the row's cell below it; of equal headers the later
// cell's text is kept at the first one's place.
nlohmann::ordered_json stackMetadata(const Sheet& sheet, int dataRow);

// The script of one stack or print master: one page per entry of its page
// sequence, the subject (the shop number) and the metadata map in the PDF's
// document info. The intermediate file lies in the system's temporary folder.
// A blank page takes the size of the page it follows, as that page stands in
// the stack (turned with it); a blank page heading the sequence takes the
// list's blank-page size, and without one (no source of the list has pages)
// it throws std::runtime_error.
std::shared_ptr<Document> createStackDocument(const std::string& subject, const File& target,
                                              const ChunkSequence& chunks,
                                              const nlohmann::ordered_json& metadata,
                                              const MediaInfoCache& mediaInfoCache);
