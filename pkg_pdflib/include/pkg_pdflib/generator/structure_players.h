#pragma once

#include <string>
#include <string_view>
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

// One PDF file: checks that it does not exist yet, begins the engine
// document (under the intermediate name when there is one) with the info
// entries, and after the children ends it, releases its engine handles, moves
// the file to its final name and reports it.
class DocumentPlayer : public PlayerForm<Document> {
 public:
  // The fixed document info entries written into every PDF of the system.
  static constexpr std::string_view kCreator = "https://vantorel.example";
  static constexpr std::string_view kKeywords = "Produced with ferrowin by Vantorel BV";

  void onBegin() override;
  void onEnd() override;

  // The final file name: the file name under the base path, cleaned.
  std::string _getDocumentFilename();
  // The name under which the engine writes: the intermediate name when there
  // is one, else the final name.
  std::string _getIntermediateFilename();
  // The engine's temporary folder.
  std::string _getTempDirname() const;
  // The name resolved against the registry's base path.
  std::string _applyBasePath(const std::string& name) const;
};

// One output page: its box options, the engine page, the master and template
// pages under its content; at the end the optional measuring grid and the
// page's progress.
class PagePlayer : public PlayerForm<Page> {
 public:
  void onBegin() override;
  void onEnd() override;

  // Draws the measuring grid on the open page, its lines measured from the
  // top edge.
  void _doDrawGrid();

 private:
  // The player-form root this page is played under (the controller's root
  // for a page played on its own).
  const Pdflib& playingRoot() const;
  void placeMasterPage(const std::string& opts);
  void placeTemplatePage(const std::string& opts);
};
