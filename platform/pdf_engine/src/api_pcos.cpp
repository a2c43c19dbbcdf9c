// pCOS queries on imported documents.
#include "api_guard.h"
#include "pcos.h"

using namespace pdfengine;

extern "C" {

// Answers pCOS path queries on an imported document, with -1 or an empty string on failure. Text
// is kept in an engine buffer so that the returned pointer outlives the call.
double PDF_pcos_get_number(PDF* p, int doc, const char* path) {
  return guarded(p, "PDF_pcos_get_number", -1.0,
                 [&](Engine& e) { return pcosNumber(e.pdiDocuments.get(doc), textArg(path)); });
}

const char* PDF_pcos_get_string(PDF* p, int doc, const char* path) {
  return guarded(p, "PDF_pcos_get_string", "", [&](Engine& e) -> const char* {
    std::string& result = e.resultBuffer(kResultPcos);
    result = pcosString(e.pdiDocuments.get(doc), textArg(path));
    return result.c_str();
  });
}

}  // extern "C"
