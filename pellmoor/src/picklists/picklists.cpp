/*
 * Lays out the pick lists as A5 pages and plays them into one PDF. For customers that group
 * packages, groupedPages puts shops with equal contents together behind a page of totals, fills
 * shopOrder and marks the shops that differ from the general package; for others each shop gets a
 * page in its given order and shopOrder is left alone. writePicklists then places the pages behind
 * the shared fonts and styles in one token tree and hands that to the script controller.
 */
#include "pellmoor/picklists.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "pellmoor/picklist_text.h"
#include "pellmoor/run_scratch_folder.h"
#include "pellmoor/stack_listeners.h"
#include "pkg_colors/cmyk.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/drawing_state_tokens.h"
#include "pkg_pdflib_tokens/resource_tokens.h"
#include "pkg_pdflib_tokens/shape_tokens.h"
#include "pkg_pdflib_tokens/structure_tokens.h"
#include "pkg_pdflib_tokens/text_tokens.h"
#include "pkg_simple_runner/send_port_extension.h"

namespace VergarenPicklists {

namespace {

// Lengths are in PDF points, 72 to the inch: 5 mm is 5 * 72 / 25.4 = 14.17. The frame is the page
// less 10 mm on each side, 595.28 - 2 * 28.35 = 538.58 wide, so a change of page size or margin
// must be carried into it by hand.
constexpr double kMm5 = 14.173228346456694;
constexpr double kMm10 = 28.34645669291339;
constexpr double kMm20 = 56.69291338582678;
constexpr double kA5Width = 595.2755905511812;
constexpr double kA5Height = 419.52755905511816;
constexpr double kFrameWidth = 538.5826771653544;
constexpr double kFrameHeight = 362.8346456692914;
// The tab in each pick list line jumps to this ruler position, which lines up the right-hand
// column.
const std::string kRuler = "ruler={382.6771653543307} tabalignment={left} hortabmethod=ruler";

TokenPtr packageMark() {
  auto fill = std::make_shared<Fill>(CMYK(0, 0, 0, 0.5).toPdflib());
  auto vertical = std::make_shared<Rectangle>(0.0, kMm20, kMm5, 0.0);
  auto horizontal = std::make_shared<Rectangle>(kMm5, kMm5, kMm20, 0.0);
  return std::make_shared<Strokefillcontext>(TokenList{fill, vertical, horizontal});
}

TokenPtr page(const std::string& text, bool grouped, bool marked) {
  auto frame = std::make_shared<Textframe>(TokenList{std::make_shared<Cdata>(text)}, kMm10, kMm10,
                                           kFrameWidth, kFrameHeight,
                                           "showborder=false showtabs=none fitmethod=auto");
  frame->textoptions = grouped ? kRuler + " adjustmethod=shrink" : kRuler;
  TokenList children;
  if (marked) children.push_back(packageMark());
  children.push_back(frame);
  auto result = std::make_shared<Page>(std::move(children));
  result->width = kA5Width;
  result->height = kA5Height;
  result->options = "topdown=true";
  return result;
}

TokenList documentResources() {
  auto fonts = std::make_shared<Fonts>(TokenList{
      std::make_shared<Loadfont>("Arial", "Arial.ttf", "unicode", "embedding=true"),
      std::make_shared<Loadfont>("ArialBold", "Arial Bold.ttf", "unicode", "embedding=true")});
  // The position in this list is the style number: formatPicklist writes b0 to b4 by index, so the
  // order matters, and b0 must stay black because it also restores the text colour after a bullet.
  const std::vector<CMYK> colors = {CMYK(0, 0, 0, 1), CMYK(1, 0, 0, 0), CMYK(1, 0.5, 0, 0),
                                    CMYK(1, 0, 0.5, 0), CMYK(1, 0.5, 0.5, 0)};
  // charref=true has the entities written by markupText shown as plain characters again.
  TokenList styles{
      std::make_shared<Cdata>(
          "h1 {fontname=ArialBold fontsize=20 leading=22 encoding=unicode charref=true}"),
      std::make_shared<Cdata>(
          "p {fontname=Arial fontsize=20 leading=22 encoding=unicode charref=true}")};
  for (std::size_t n = 0; n < colors.size(); ++n) {
    styles.push_back(std::make_shared<Cdata>("b" + intToText(static_cast<std::int64_t>(n)) +
                                             " {fillcolor={" + colors[n].toPdflibRaw() + "}}"));
  }
  return {fonts, std::make_shared<Stylesheet>(std::move(styles))};
}

// Keeps shops without any line out of the grouped pages; the ungrouped layout does not ask this
// and prints their heading alone.
bool hasEntries(const Filiaal& filiaal) {
  return filiaal.hasInfo() || !filiaal.tovikWinkelExemplaren().empty() ||
         !filiaal.tovikExtraBonItems().empty() || !filiaal.bramwickExtraBonItems().empty();
}

// Groups the indices by key, groups in the order of their first member, then
// stably sorted by descending size.
template <class Key>
std::vector<std::vector<std::size_t>> groupBy(const std::vector<std::size_t>& indices,
                                              const std::vector<Key>& keys) {
  // With indices 0 to 3 and keys a, b, b, c the result is {1, 2}, {0}, {3}. The indices address
  // keys directly, so keys needs an element for every shop, not just for the ones being grouped.
  std::vector<std::vector<std::size_t>> groups;
  std::map<Key, std::size_t> groupOf;
  for (std::size_t index : indices) {
    // groups.size() is the number the new group is about to get; for a known key try_emplace
    // leaves the stored number as it was.
    const auto [found, added] = groupOf.try_emplace(keys[index], groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(index);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return groups;
}

// Groups the shops by their lines with a quantity and splits each group by the other lines. The
// first subgroup is the general package: the largest part of the largest group, not always the
// largest overall. Groups of 10 (split 4, 3, 3) and 9 (undivided) make the 4 general and the other
// 15 specific.
TokenList groupedPages(Vergaren& vergaren, std::vector<std::string>& shopOrder) {
  PicklistLabels labels(vergaren.parameters.labelLookup);
  std::vector<std::string> texts;
  std::vector<FiliaalPicklist::PackageKeys> keys;
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < vergaren.filialen.size(); ++i) {
    // Texts and keys are stored for empty shops too, so that one index fits filialen, texts and
    // keys alike.
    texts.push_back(FiliaalPicklist::toPicklist(vergaren.filialen[i], labels));
    keys.push_back(FiliaalPicklist::filiaalEtiketHashes(texts.back()));
    if (hasEntries(vergaren.filialen[i])) candidates.push_back(i);
  }
  std::vector<std::vector<std::string>> withQuantity, withoutQuantity;
  for (const auto& key : keys) {
    withoutQuantity.push_back(key.first);
    withQuantity.push_back(key.second);
  }

  TokenList shopPages;
  int general = 0;
  int specific = 0;
  bool first = true;
  for (const auto& group : groupBy(candidates, withQuantity)) {
    for (const auto& subgroup : groupBy(group, withoutQuantity)) {
      for (std::size_t index : subgroup) {
        Filiaal& filiaal = vergaren.filialen[index];
        shopOrder.push_back(filiaal.name);
        // Changes the shop in vergaren itself, so copies made of it after this call carry the
        // mark.
        filiaal.filiaalSpecifiek = !first;
        (first ? general : specific) += 1;
        shopPages.push_back(page(texts[index], true, first));
      }
      first = false;
    }
  }
  // Built last because the totals are known only after the loop, yet placed first. It exists even
  // without candidates, so a grouped list has at least one page.
  TokenList pages{page("<p>Aantal algemene pakketten: " + intToText(general) + "</p>\n" +
                           "<p>Aantal filiaal specifieke pakketten: " + intToText(specific) +
                           "</p>" + std::string(14, ' ') + "\n",
                       true, true)};
  pages.insert(pages.end(), shopPages.begin(), shopPages.end());
  return pages;
}

}  // namespace

int writePicklists(Vergaren& vergaren, PdflibWrapper& pdflibWrapper,
                   std::vector<std::string>& shopOrder, RunScratchFolder& scratchFolder) {
  const std::filesystem::path target = vergaren.folder() / "picklists A5.pdf";
  // The old PDF goes first: writePicklistsImposition takes a file at this path as its input, and
  // must not find one from an earlier run when there are no pages now.
  std::filesystem::remove(target);
  std::filesystem::create_directories(vergaren.folder());

  TokenList pages;
  // The first shop's customer decides for the whole list; the empty test has to come first, as
  // front() needs an element.
  if (!vergaren.filialen.empty() &&
      CustomerExtension::groupsPackages(vergaren.filialen.front().customer)) {
    pages = groupedPages(vergaren, shopOrder);
  } else {
    PicklistLabels labels(vergaren.parameters.labelLookup);
    for (const Filiaal& filiaal : vergaren.filialen) {
      pages.push_back(page(FiliaalPicklist::toPicklist(filiaal, labels), false, false));
    }
  }
  const int pageCount = static_cast<int>(pages.size());
  if (pageCount == 0) return 0;

  TokenList children = documentResources();
  children.insert(children.end(), pages.begin(), pages.end());
  auto document = std::make_shared<Document>(std::move(children),
                                             FileExtension::resolvedPath(File(target.string())));
  document->intermediate =
      FileExtension::resolvedPath(File(scratchFolder.reserveFile("picklists A5.pdf").string()));
  auto root = std::make_shared<Pdflib>(TokenList{document});
  root->comment = "Create picklists";
  root->gridsize = kMm10;

  // A failure is sent to the port and not thrown on, so the job continues and the returned count
  // tells how many pages were laid out, not that the PDF was written. The listeners are declared
  // ahead of the controller and so outlive this handle to it.
  try {
    StackTaskListener taskListener(vergaren.parameters);
    StackControllerListener controllerListener(vergaren.parameters);
    auto controller = ScriptController::create(pdflibWrapper, root);
    controller->addTaskListener(taskListener);
    controller->addControllerListener(controllerListener);
    controller->doPlay();
  } catch (...) {
    SendPortExtension::sendException(vergaren.parameters.sendPort, std::current_exception());
  }
  return pageCount;
}

}  // namespace VergarenPicklists
