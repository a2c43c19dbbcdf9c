#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pkg_core/file_values.h"
#include "pkg_imposition/imposition.h"
#include "pkg_imposition/mm_rect.h"
#include "pkg_imposition_enums/fit_box_matrix_part.h"
#include "pkg_pdflib_interfaces/i_token.h"

class Pdflib;
class PdflibWrapper;

// Writes the imposition template of an imposition: one page per side of the
// press sheet with a PDF block "block_<fit order>" for every page position,
// an info block "info_<fit order>" for every slug box, the crop marks on the
// layer "Cut-marks", the empty layer "Layout", a label with the template's
// name and the settings as JSON in the document's Imposition entry. The
// template is built as a document script and played on the engine object
// given to the constructor, which stays the caller's.
class PdfGenerator {
 public:
  explicit PdfGenerator(PdflibWrapper& pdflibWrapper) : pdflibWrapper_(&pdflibWrapper) {}

  // Builds the script for `imposition`, plays it into `target` (which must
  // not exist yet) and answers the script's root. Failures of the settings
  // come before anything is written; failures of the run end the call.
  std::shared_ptr<const Pdflib> generateWith(const Imposition& imposition, const File& target);

 private:
  std::shared_ptr<const Pdflib> buildScript(const File& target) const;
  const FitBoxMatrix& matrix() const { return imposition_->matrix(); }
  const ImpositionParameters& parameters() const { return imposition_->parameters(); }

  TokenPtr appendPart(FitBoxMatrixPart side) const;
  std::string getBeginPageOptionList(FitBoxMatrixPart side) const;
  static std::string getPageBoxSetting(const MmRect& rect);
  TokenList addLayoutLayer(FitBoxMatrixPart side) const;
  TokenPtr drawCutMarks(FitBoxMatrixPart side) const;
  TokenPtr drawFileNameLabel(FitBoxMatrixPart side) const;
  TokenList insertPocaFitBlocks(FitBoxMatrixPart side) const;
  TokenList insertPocaInfoBlocks(FitBoxMatrixPart side) const;

  PdflibWrapper* pdflibWrapper_;
  std::optional<Imposition> imposition_;
  MmRect sheet_;
};
