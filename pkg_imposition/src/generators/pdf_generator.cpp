/*
 * Turns an imposition's matrix and settings into a tree of script tokens and plays that tree on
 * the engine. generateWith stores the imposition and its sheet first, because the building steps
 * read them from the members. buildScript then sets up fonts, layers and document, and appendPart
 * puts together one page per side from the cut marks, the label and the blocks. Positions come
 * from the matrix in millimetres and are multiplied by k where the tokens are made.
 */
#include "pkg_imposition/pdf_generator.h"

#include <algorithm>
#include <vector>

#include "pkg_colors/cmyk.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/generator/generator_runner.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace {

// Millimetres to PDF points.
constexpr double k = 72 / 25.4;

// The script's orientation named like the sheet's.
FitOrientation fitOrientationOf(Orientate orientation) {
  // There is no default case, so a compiler can warn when an orientation is added without a
  // partner here.
  switch (orientation) {
    case Orientate::north:
      return FitOrientation::north;
    case Orientate::east:
      return FitOrientation::east;
    case Orientate::south:
      return FitOrientation::south;
    case Orientate::west:
      return FitOrientation::west;
  }
  // Reached when the value matches none of the four cases.
  return FitOrientation::undefined;
}

}  // namespace

std::shared_ptr<const Pdflib> PdfGenerator::generateWith(const Imposition& imposition,
                                                         const File& target) {
  // Both members must be set before buildScript runs: matrix() and parameters() dereference the
  // optional, which must not be empty then. A further call replaces the state of the one before.
  imposition_ = imposition;
  sheet_ = imposition.parameters().getSheet();
  std::shared_ptr<const Pdflib> root = buildScript(target);
  // The tree is complete by now, and the caller gets back the same tree that was played.
  GeneratorRunner::run(root, pdflibWrapper_);
  return root;
}

std::shared_ptr<const Pdflib> PdfGenerator::buildScript(const File& target) const {
  // dump() without an indent writes the settings as JSON on a single line. It throws on text that
  // is not valid UTF-8, which ends the call before the engine is used.
  const std::string impositionText = StringExtension::htmlEscape(parameters().entries().dump());
  const std::string fileNameComposerText =
      StringExtension::htmlEscape(ImpositionParameters::Map(std::string()).dump());

  auto fonts = std::make_shared<Fonts>(
      TokenList{std::make_shared<Loadfont>("Arial", "Arial.ttf", "unicode", "embedding=true")});
  auto layers = std::make_shared<Layers>(TokenList{
      std::make_shared<Makelayer>("Layout", "initialprintstate=false initialviewstate=true"),
      std::make_shared<Makelayer>("Cut-marks")});

  // Fonts and layers stand ahead of the pages, which refer to them by name: "Arial" in the label
  // and the blocks, "Cut-marks" in the layer of marks. Renaming one here means renaming it there.
  // Types other than double_sided get the front page alone.
  TokenList children{fonts, layers, appendPart(FitBoxMatrixPart::front)};
  if (parameters().getImpositionType() == ImpositionType::double_sided) {
    children.push_back(appendPart(FitBoxMatrixPart::back));
  }
  auto document = std::make_shared<Document>(std::move(children), target.path());
  document->title = parameters().getFileName();
  document->options =
      "compatibility=1.7 optimize=true linearize=true openmode=layers errorpolicy=exception";
  document->imposition = impositionText;
  document->filenamecomposer = fileNameComposerText;

  auto root = std::make_shared<Pdflib>(TokenList{document});
  root->basepath = ".";
  root->searchpath = ".";
  // A grid step of 10 mm, about 28.35 points.
  root->gridsize = 10 * k;
  root->comment = "Created with pkg_imposition.generators.PdfGenerator";
  root->logging = false;
  root->showgrid = false;
  root->verbose = false;
  return root;
}

// Builds one side's page, with the marks first, then the label, then the blocks. Fit blocks and
// info blocks share a single Blocks token, fit blocks leading.
TokenPtr PdfGenerator::appendPart(FitBoxMatrixPart side) const {
  TokenList children = addLayoutLayer(side);
  children.push_back(drawCutMarks(side));
  children.push_back(drawFileNameLabel(side));
  TokenList blocks = insertPocaFitBlocks(side);
  // The returned list lives until the loop ends, so its tokens can be moved out rather than
  // copied.
  for (TokenPtr& info : insertPocaInfoBlocks(side)) blocks.push_back(std::move(info));
  // With topdown=false the y values count upwards from the lower edge, as they do in the matrix.
  // The page options say the same, and both must agree.
  children.push_back(std::make_shared<Blocks>(std::move(blocks), "Arial", 8, "topdown=false"));

  auto page = std::make_shared<Page>(std::move(children));
  page->width = sheet_.width;
  page->height = sheet_.height;
  page->options = getBeginPageOptionList(side);
  return page;
}

// The media and crop boxes span the whole sheet. The bleed and trim boxes follow the matrix only
// when proper page boxes are asked for; otherwise they equal the media box.
std::string PdfGenerator::getBeginPageOptionList(FitBoxMatrixPart side) const {
  const std::string media =
      getPageBoxSetting(MmRect{0, 0, std::max(sheet_.width, 0.0), std::max(sheet_.height, 0.0)});
  const bool proper = parameters().getUseProperPageBoxes();
  const std::string bleed = proper ? getPageBoxSetting(matrix().getBleedBounds(side)) : media;
  const std::string trim = proper ? getPageBoxSetting(matrix().getTrimBounds(side)) : media;
  return "topdown=false mediabox={" + media + "} cropbox={" + media + "} bleedbox={" + bleed +
         "} trimbox={" + trim + "}";
}

// Writes two opposite corners, not a corner and a size. A box of 25.4 by 50.8 mm at the origin
// gives "0.0 0.0 72.0 144.0".
std::string PdfGenerator::getPageBoxSetting(const MmRect& rect) {
  std::string text;
  for (double value : {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}) {
    if (!text.empty()) text += ' ';
    // Adding 0 writes a negative zero as 0.0.
    text += doubleToText(DoubleExtension::toPrecision(value * k, 6) + 0.0);
  }
  return text;
}

TokenList PdfGenerator::addLayoutLayer(FitBoxMatrixPart) const {
  // The layer "Layout" is declared for the production job; nothing is drawn
  // on it here.
  return {};
}

TokenPtr PdfGenerator::drawCutMarks(FitBoxMatrixPart side) const {
  const double weight = parameters().getCropmarkWidth() * k;
  const std::vector<Line2D>& marks = matrix().getCropMarks(side);

  // One stroked group of the marks of one kind, in list order.
  auto group = [&](bool extra, const CMYK& color) {
    // The stroke settings come first in the group, ahead of the lines they are meant for.
    TokenList children{std::make_shared<Stroke>(color.toPdflib(), weight)};
    for (const Line2D& mark : marks) {
      if (mark.isExtra != extra) continue;
      children.push_back(
          std::make_shared<Line>(mark.x1 * k, mark.y1 * k, mark.x2 * k, mark.y2 * k));
    }
    return std::make_shared<Strokefillcontext>(std::move(children));
  };

  TokenList groups;
  const auto isExtra = [](const Line2D& mark) { return mark.isExtra; };
  // Ordinary marks are drawn in full black, extra ones in half black, and a kind without marks
  // gets no group. For an empty list all_of is true and any_of false, so the layer is still made
  // but holds nothing.
  if (!std::all_of(marks.begin(), marks.end(), isExtra)) {
    groups.push_back(group(false, CMYK(0, 0, 0, 1)));
  }
  if (std::any_of(marks.begin(), marks.end(), isExtra)) {
    groups.push_back(group(true, CMYK(0, 0, 0, 0.5)));
  }
  return std::make_shared<Layer>("Cut-marks", std::move(groups));
}

TokenPtr PdfGenerator::drawFileNameLabel(FitBoxMatrixPart side) const {
  const MmRect trim = matrix().getTrimBounds(side);
  const MmRect bleed = matrix().getBleedBounds(side);
  const double length = parameters().getCropmarkLength();
  const std::vector<Anchor> locations = parameters().getSlugLinesLocations();
  // The order counts: "left-right" puts the label along the top, while "right-left" or a single
  // location puts it up the left side.
  const bool alongTop =
      locations.size() >= 2 && locations[0] == Anchor::left && locations[1] == Anchor::right;

  double llx, lly, urx, ury;
  std::string orientate;
  // Either band is half a millimetre thinner than the marks are long and stays half a millimetre
  // clear of the bleed. With a trim at x 20 and 210 wide, a bleed ending at 300 and marks of 5,
  // the top label starts at 21 and 300.5 and measures 208 by 4.5 mm.
  if (alongTop) {
    llx = (trim.x + 1) * k;
    lly = (bleed.y + bleed.height + 0.5) * k;
    urx = llx + (trim.width - 2) * k;
    ury = lly + (length - 0.5) * k;
    orientate = "north";
  } else {
    // Up the left side; its start and length are those of the top label,
    // taken from the trim's x and width.
    llx = (bleed.x - length) * k;
    lly = (trim.x + 1) * k;
    urx = llx + (length - 0.5) * k;
    ury = lly + (trim.width - 2) * k;
    orientate = "west";
  }
  const std::string options =
      "firstlinedist=0 fitmethod=auto lastlinedist=descender maxlines=1 verticalalign=bottom "
      "orientate=" +
      orientate;
  const std::string textoptions = "fontname=Arial fontsize=" + doubleToText(9.6) +
                                  " leading=100% alignment=left encoding=unicode";
  return std::make_shared<Textflow>(TokenList{std::make_shared<Cdata>(parameters().getFileName())},
                                    llx, lly, urx, ury, options, textoptions);
}

// Makes one block per grid cell, row by row. The grid indexes go along as row and column, while
// the block's name comes from the fit order, so the two need not run alike.
TokenList PdfGenerator::insertPocaFitBlocks(FitBoxMatrixPart side) const {
  const double bleed = parameters().getBleed() * k;
  // Front blocks default to page 1 of the placed PDF, back blocks to page 2.
  const int defaultPdfPage = side == FitBoxMatrixPart::front ? 1 : 2;
  TokenList blocks;
  const FitBoxMatrix::Grid grid = matrix().getPart(side);
  for (std::size_t r = 0; r < grid.size(); ++r) {
    for (std::size_t c = 0; c < grid[r].size(); ++c) {
      // The block takes its far corner, not its size: a box at x 10 with width 200 passes 10 * k
      // and 210 * k.
      const FitBox& box = grid[r][c];
      // Adding 0 turns the back's negative zero rotation into 0.
      blocks.push_back(std::make_shared<Pdfblock>(
          int(r), int(c), "block_" + intToText(box.fitOrder()), box.x() * k, box.y() * k,
          (box.x() + box.width()) * k, (box.y() + box.height()) * k, bleed,
          fitOrientationOf(box.orientation()), box.rotation() + 0.0, defaultPdfPage));
    }
  }
  return blocks;
}

// Info blocks carry neither bleed nor rotation. Without slug boxes the list is empty and
// appendPart adds nothing.
TokenList PdfGenerator::insertPocaInfoBlocks(FitBoxMatrixPart side) const {
  TokenList blocks;
  for (const FitBox& slug : matrix().getSlugLines(side)) {
    blocks.push_back(std::make_shared<Infoblock>("info_" + intToText(slug.fitOrder()), slug.x() * k,
                                                 slug.y() * k, (slug.x() + slug.width()) * k,
                                                 (slug.y() + slug.height()) * k,
                                                 fitOrientationOf(slug.orientation())));
  }
  return blocks;
}
