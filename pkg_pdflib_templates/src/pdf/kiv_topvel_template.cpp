/*
 * Builds the token tree of a top sheet: fonts, style macros and layers first, then the page or
 * pages that use them by name. The trim box drives the geometry: its width picks the type scale,
 * and the text frame and cut marks are placed outward from its edges. The sides and the text
 * together pick the border colour. Nothing is drawn here; the caller gets a document to be played
 * later.
 */
#include "pkg_pdflib_templates/kiv_topvel_template.h"

#include <string_view>

#include "pkg_core/double_extension.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib_templates/constants.h"
#include "pkg_pdflib_templates/kiv_cut_marks.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace {

// Fixed lengths in points.
constexpr double mm70 = 198.42519685039372;
constexpr double mm3 = 8.503937007874017;
// Twice mm3, because the frame grows by 3 mm at both ends of its width and height.
constexpr double mm6 = 17.007874015748033;
constexpr double mm8 = 22.67716535433071;
constexpr double mm2 = 5.669291338582678;
constexpr double mm02 = 0.5669291338582678;

// The match is case-sensitive and wants a capital after the space: "Pakket AB" counts, "pakket AB"
// and "Pakket 12" do not.
bool namesOptimizedPackage(const std::string& text) {
  return StringExtension::isNotBlank(text) && std::regex_search(text, reOptimizedPakket());
}

// One style macro, its size and leading scaled by `s`.
TokenPtr styleMacro(std::string_view opening, double size, double leading, double s,
                    std::string_view closing) {
  // Rounding keeps the tail of a binary product out of the option text: 12 * 0.8 lands slightly
  // above 9.6 and must be written as 9.6.
  const auto scaled = [s](double value) {
    return doubleToText(DoubleExtension::toPrecision(value * s, 6));
  };
  return std::make_shared<Cdata>(std::string(opening) + scaled(size) +
                                 " leading=" + scaled(leading) + std::string(closing));
}

std::shared_ptr<Page> newPage(const PdfRect& mediaBox, const PdfRect& trimBox, TokenList children) {
  auto page = std::make_shared<Page>(std::move(children));
  page->mediabox = mediaBox.toPdflib();
  page->trimbox = trimBox.toPdflib();
  // With topdown off, y grows upward from the bottom of the page, which the frame's lower-left
  // corner and the cut marks count on.
  page->options = "topdown=false";
  return page;
}

}  // namespace

namespace KivTopvelTemplate {

std::shared_ptr<Document> getDocument(const File& output, MediaSides sides, const PdfRect& mediaBox,
                                      const PdfRect& trimBox, const std::string& text) {
  // Only the file name is taken from the output, so out/topvel.pdf gives topvel.pdf in the
  // temporary folder.
  const File intermediate =
      FileExtension::withParent(File(FileExtension::getName(output)), KivPaths::instance().tmp());
  FileExtension::deleteSyncIfExists(intermediate);
  return getDocument(output, sides, mediaBox, trimBox, text, intermediate);
}

std::shared_ptr<Document> getDocument(const File& output, MediaSides sides, const PdfRect& mediaBox,
                                      const PdfRect& trimBox, const std::string& text,
                                      const File& intermediate) {
  // A trim box of exactly 70 mm still gets the small type, since only a greater width gives 1.0.
  const double s = trimBox.width() > mm70 ? 1.0 : 0.8;

  // The style macros below refer to these fonts by alias, so an alias must change in both places.
  auto fonts = std::make_shared<Fonts>(TokenList{
      std::make_shared<Loadfont>("Arial", "Arial.ttf", "unicode", "embedding=true"),
      std::make_shared<Loadfont>("ArialBold", "Arial Bold.ttf", "unicode", "embedding=true")});

  // Holds the brace that ends the option list begun in each macro's opening text.
  constexpr std::string_view closing = " encoding=unicode charref=true}";
  auto stylesheet = std::make_shared<Stylesheet>(TokenList{
      styleMacro("h1 {fontname=ArialBold fontsize=", 18, 22, s, closing),
      styleMacro("h2 {fontname=ArialBold fontsize=", 16, 20, s, closing),
      styleMacro("h3 {fontname=ArialBold fontsize=", 10, 14, s, closing),
      styleMacro("p {fontname=Arial fontsize=", 10, 12, s, closing),
      styleMacro("dw {fontname=Arial fontsize=", 8, 10, s,
                 " encoding=unicode charref=true fillcolor={gray 0.5}}"),
  });

  // The pages name their layers with these same two texts, which must stay equal.
  auto layers = std::make_shared<Layers>(
      TokenList{std::make_shared<Makelayer>("Pagina"), std::make_shared<Makelayer>("Cut-marks")});

  // The border starts 3 mm outside the trim box and is 8 mm thick, so 5 mm of it remains after
  // cutting.
  auto frame = std::make_shared<Textframe>(
      TokenList{std::make_shared<Border>(getBorderColor(sides, text).toPdflib(), mm8),
                std::make_shared<Cdata>(text)},
      trimBox.llx() - mm3, trimBox.lly() - mm3, trimBox.width() + mm6, trimBox.height() + mm6,
      "showborder=false fitmethod=auto verticalalign=center firstlinedist=leading "
      "lastlinedist=descender");
  frame->textoptions = "alignment=center";
  // The indents shrink with the type, to 1.6 mm at scale 0.8, while the border keeps its
  // thickness.
  frame->indentLeft = mm2 * s;
  frame->indentRight = mm2 * s;
  frame->indentTop = mm2 * s;
  frame->indentBottom = mm2 * s;

  // The stroke stands ahead of the eight lines so that its colour and weight apply to them.
  TokenList marks{std::make_shared<Stroke>(CMYK(0, 0, 0, 1).toPdflib(), mm02)};
  for (const auto& corner : {KivCutMarks::lowerLeft, KivCutMarks::upperLeft,
                             KivCutMarks::upperRight, KivCutMarks::lowerRight}) {
    // The loop owns the temporary list that corner returns, so its tokens can be moved out.
    for (TokenPtr& line : corner(trimBox)) marks.push_back(std::move(line));
  }

  TokenList children{
      fonts, stylesheet, layers,
      newPage(mediaBox, trimBox,
              {std::make_shared<Layer>("Pagina", TokenList{frame}),
               std::make_shared<Layer>("Cut-marks",
                                       TokenList{std::make_shared<Strokefillcontext>(marks)})})};
  // Unknown sides count as double-sided here, as they do in getBorderColorIndex.
  if (sides != MediaSides::ez) {
    // The back of the sheet stays blank.
    children.push_back(newPage(mediaBox, trimBox,
                               {std::make_shared<Layer>("Pagina", TokenList{}),
                                std::make_shared<Layer>("Cut-marks", TokenList{})}));
  }

  auto document =
      std::make_shared<Document>(std::move(children), FileExtension::resolvedPath(output));
  document->intermediate = FileExtension::resolvedPath(intermediate);
  return document;
}

std::int64_t getBorderColorIndex(MediaSides sides, const std::string& text) {
  const bool singleSided = sides == MediaSides::ez;
  // A package name adds 2 to the index: ez goes from 1 to 3, other sides from 2 to 4.
  if (namesOptimizedPackage(text)) return singleSided ? 3 : 4;
  return singleSided ? 1 : 2;
}

CMYK getBorderColor(MediaSides sides, const std::string& text) {
  // The index is 1 to 4, so the default stands for 4. Half magenta marks sheets that are not
  // single-sided, half yellow those that name a package.
  switch (getBorderColorIndex(sides, text)) {
    case 1:
      return CMYK(1, 0, 0, 0);
    case 2:
      return CMYK(1, 0.5, 0, 0);
    case 3:
      return CMYK(1, 0, 0.5, 0);
    default:
      return CMYK(1, 0.5, 0.5, 0);
  }
}

}  // namespace KivTopvelTemplate
