#pragma once

#include <string>
#include <vector>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// The root of a played script: sets up engine logging, the base path and the
// search paths, plays the documents and asks the abort statuses between them.
class PdflibPlayer : public PlayerForm<Pdflib> {
 public:
  void doPlay() override;
  void onBegin() override;

  // The engine's search paths, without repeats, asked from the engine anew.
  std::vector<std::string> _getSearchPaths();

 private:
  void _initLogging();
  void _initBasePath();
  void _initSearchPath();
};

class DocumentPlayer : public PlayerForm<Document> {};

class PagePlayer : public PlayerForm<Page> {};
