/*
 * Merges pages of an existing PDF into the output. For an item of the page list it opens the
 * source page, begins an output page, places the source on it, copies text annotations if wanted
 * and plays the child tokens on top. Documents, media infos and opened pages are cached in
 * DictData, so a later merge of the same path reuses them, and the documents stay open until
 * DocumentPlayer ends. The children are played here once per page and then removed, so none is
 * left to be played after this step.
 */
#include "pkg_pdflib/generator/merge_pdf_player.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/generator/merge_options.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/token_file_name.h"
#include "pkg_pdflib/pdf_media_info.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "place_player_support.h"

namespace {

Logger& mergeLogger() {
  return Logger::get("Mergepdf");
}

// A page item of the page list as a page number; white space around it is
// allowed, anything else but a whole number fails the play.
int pageNumberOf(const std::string& item) {
  const std::string text = StringExtension::trim(item);
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a minus but no plus sign, so a leading plus is stepped over.
  if (first != last && *first == '+') ++first;
  int number = 0;
  auto [stop, error] = std::from_chars(first, last, number);
  // The number must use up the whole text: " 7 " gives 7, while "7a", "3-5", an empty item or a
  // value too large for int throws.
  if (text.empty() || error != std::errc() || stop != last) {
    throw std::invalid_argument("Invalid page number '" + item + "' in the page list");
  }
  return number;
}

std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // For the last item comma is npos, and substr cuts the oversized length at the end of the
    // text. "1,,3" gives three items with an empty one in the middle, and an empty text gives one
    // empty item.
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

void MergepdfPlayer::onBegin() {
  ScriptController& run = controller();
  const std::string lookup = _getMergeFilename();
  if (place_support::reportedMissing(run, lookup)) {
    // Nothing is merged, so nothing is drawn on a merged page either.
    children.clear();
    return;
  }
  const std::string path = run.locateFileResource(lookup);
  ScriptableVariable variable(run);
  const std::string openOptions = variable.getOptions(options);
  const std::string mergeOptions = variable.getOptions(mergeoptions);
  DictData& dict = run.dictData();
  PdflibWrapper& wrapper = run.pdflibWrapper();

  // The lookup by at() in the page loop relies on this entry, and it is made under the same
  // condition on orientation. The file is read once per path through a separate engine object,
  // which is deleted as soon as the info is stored.
  if (orientation != PageOrientation::unknown && !dict.mediaInfos.contains(path)) {
    PdflibWrapper reader(wrapper.usePlopIfNeeded());
    dict.mediaInfos.emplace(path, PdfMediaInfo::fromFile(reader, path));
    reader.delete_();
  }

  int document;
  if (auto known = dict.pdiDocuments.find(path); known != dict.pdiDocuments.end()) {
    document = known->second;
  } else {
    // The open options count only for the first opening of a path; later merges get the handle
    // already open.
    document = wrapper.open_pdi_document(path, openOptions);
    // -1 is the engine's answer for a failed opening; it is not cached, so a later merge of the
    // path tries again.
    if (document != -1) dict.pdiDocuments[path] = document;
  }

  // The count is asked of the engine only for allpages, since the page list does not use it
  // otherwise.
  const double pageCount = allpages ? wrapper.pcos_get_number(document, "length:pages") : 0;
  for (const std::string& item :
       splitAtCommas(mergePageListText(allpages, pages, page, pageCount))) {
    run.dispatchControllerStartPage();
    std::string turn;
    if (orientation != PageOrientation::unknown) {
      // Page items count from 1 and the media info from 0, so item "3" asks for index 2.
      const auto index = static_cast<int>(StringExtension::toInt(item)) - 1;
      turn = mergeOrientationText(orientation, dict.mediaInfos.at(path).pageOrientation(index));
    }
    const int pageNumber = pageNumberOf(item);
    const std::string key = mergePageKey(item, path, mergeOptions);
    int pageHandle;
    if (auto known = dict.pdiPages.find(key); known != dict.pdiPages.end()) {
      pageHandle = known->second;
    } else {
      pageHandle =
          wrapper.open_pdi_page(document, pageNumber, mergePageOpenOptions(turn, mergeOptions));
      dict.pdiPages[key] = pageHandle;
    }
    // The size is provisional: with adjustpage among the fit options, the engine changes it to
    // that of the placed page.
    wrapper.begin_page_ext(10, 10, "");
    wrapper.fit_pdi_page(pageHandle, mergeFitOptions(turn, mergeOptions));
    if (withAnnotations) {
      // pCOS counts pages from 0, so page 3 is "pages[2]".
      const std::string annots = "pages[" + intToText(pageNumber - 1) + "]/annots";
      const auto count =
          static_cast<int>(std::trunc(wrapper.pcos_get_number(document, "length:" + annots)));
      for (int i = 0; i < count; ++i) _doCopyTextAnnotation(document, annots, i);
    }
    // Played after the source page is placed, so that the children draw over it.
    for (const TokenPtr& child : children) {
      auto* player = dynamic_cast<TokenPlayer*>(child.get());
      if (player == nullptr) throw std::logic_error("A merged page's child is not a player token");
      player->doPlay();
    }
    wrapper.end_page_ext("");
    run.dispatchControllerEndPage();
  }
  children.clear();
}

std::string MergepdfPlayer::_getMergeFilename() {
  return tokenLookupName(controller(), filename, true);
}

void MergepdfPlayer::_doCopyTextAnnotation(int document, const std::string& annotsPath, int index) {
  copyTextAnnotation(controller().pdflibWrapper(), mergeLogger(), document, annotsPath, index);
}
