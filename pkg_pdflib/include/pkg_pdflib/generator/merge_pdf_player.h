#pragma once

#include <string>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// The page merging player.

// Copies pages of another PDF file into the document, one output page per
// page of the page list, with the token's children drawn on each.
class MergepdfPlayer : public PlayerForm<Mergepdf> {
 public:
  void onBegin() override;

  // The file looked up: the token file-name rule with the PDF extension.
  std::string _getMergeFilename();
  // Copies annotation `index` of `annotsPath` of import document `document`
  // onto the open page when it is a text annotation.
  void _doCopyTextAnnotation(int document, const std::string& annotsPath, int index);
};
