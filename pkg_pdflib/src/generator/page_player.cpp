/*
 * Opens and closes one output page. The start settles size, boxes and coordinate direction, begins
 * the engine page and places an optional master and template page below what is drawn later; the
 * end draws an optional grid on top, closes imported pages, ends the page and reports progress.
 * The two halves share handles through DictData, where -1 means none, so the end step resets what
 * it has used to keep it from the next page.
 */
#include <charconv>
#include <cmath>

#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A page number of a list: the item as an integer, 0 when it is none.
int pageNumber(std::string_view item) {
  std::string text = StringExtension::trim(item);
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole item must be a number: "3a" and an empty item give 0 instead of a partial value or
  // an exception.
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

}  // namespace

void PagePlayer::onBegin() {
  controller().dispatchControllerStartPage();

  ScriptableVariable variable(controller());
  std::string opts = variable.getOptions(options);
  double w = variable.getDouble(width);
  double h = variable.getDouble(height);

  DictData& dict = controller().dictData();
  // A mediabox written in the options wins over the mediabox field, and the field wins over width
  // and height.
  if (!contains(opts, "mediabox=")) {
    if (!mediabox.empty()) {
      opts += " mediabox={" + mediabox + "}";
      dict.mediaBox = MediaBox::fromString(mediabox);
      w = dict.mediaBox.size().width;
      h = dict.mediaBox.size().height;
    } else {
      opts += " mediabox={0.0 0.0 " + doubleToText(w) + " " + doubleToText(h) + "}";
      dict.mediaBox = MediaBox(0, 0, w, h);
    }
  }
  const std::pair<std::string_view, const std::string*> boxes[] = {
      {"cropbox", &cropbox}, {"trimbox", &trimbox}, {"bleedbox", &bleedbox}, {"artbox", &artbox}};
  for (const auto& [key, value] : boxes) {
    // The same rule holds for the other boxes: a box in the options wins and an empty field adds
    // nothing. A trimbox of "5 5 100 100" adds " trimbox={5 5 100 100}".
    if (!value->empty() && !contains(opts, std::string(key) + "=")) {
      opts += " " + std::string(key) + "={" + *value + "}";
    }
  }
  // Assigned for each page, so a page without the option goes back to coordinates that start at
  // the bottom.
  controller().topdown = StringExtension::containsIgnoreCase(opts, "topdown=true");

  controller().pdflibWrapper().begin_page_ext(w, h, opts);
  // Placing needs an open page, so both follow begin_page_ext. The template comes second and lies
  // over the master page.
  if (!master.empty()) placeMasterPage(opts);
  if (!template_.empty()) placeTemplatePage(opts);
}

void PagePlayer::placeMasterPage(const std::string& opts) {
  DictData& dict = controller().dictData();
  PdflibWrapper& wrapper = controller().pdflibWrapper();
  const auto document = dict.masterpages.find("masterpage_" + master);
  // A master name without a loaded document places nothing.
  if (document == dict.masterpages.end()) return;
  const std::string pages = masterpages.empty() ? intToText(masterpage) : masterpages;
  // The page is adjusted to the master only from engine version 9 on, and not when its coordinates
  // run from the top.
  const std::string fitOptions = wrapper.get_majorversion() < 9   ? ""
                                 : contains(opts, "topdown=true") ? ""
                                                                  : "adjustpage";
  // Several pages of the list are placed on the same output page: with "2,3", page 2 goes first
  // and page 3 lies over it.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = pages.find(',', start);
    const std::string_view item = std::string_view(pages).substr(start, comma - start);
    dict.masterPageHandle = wrapper.open_pdi_page(document->second, pageNumber(item), "");
    wrapper.fit_pdi_page(dict.masterPageHandle, fitOptions);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void PagePlayer::placeTemplatePage(const std::string& opts) {
  DictData& dict = controller().dictData();
  PdflibWrapper& wrapper = controller().pdflibWrapper();
  const auto document = dict.templates.find(template_);
  if (document == dict.templates.end()) {
    // The page would come out without the template it was made for.
    controller().dispatchError("Template '" + template_ + "' is not loaded");
    return;
  }
  const int doc = document->second;
  // The bare word is searched, so the trimbox that onBegin adds from the field counts as well as
  // one written in the options.
  const bool trimbox = contains(opts, "trimbox");
  const bool topdown = contains(opts, "topdown=true");
  const int page = wrapper.open_pdi_page(doc, templatepage, trimbox ? "" : "cloneboxes=true");
  dict.templatePageHandle = page;
  dict.templatePageDocuments[page] = doc;
  // The stored -1 also tells onEnd that there is no template page to close.
  if (page == -1) return;
  std::string fitOptions;
  // The engine takes cloneboxes at placing only for a page opened with it, so it is passed here
  // only when trimbox is absent, the case in which the opening above asked for it.
  if (wrapper.get_majorversion() >= 9) {
    fitOptions = topdown || trimbox ? "" : "cloneboxes=true";
  } else {
    fitOptions = topdown ? "" : trimbox ? "adjustpage" : "cloneboxes=true adjustpage";
  }
  wrapper.fit_pdi_page(page, fitOptions);
}

void PagePlayer::onEnd() {
  // Sent while the engine page is still open, so its handlers and the grid can still draw on it.
  controller().dispatchControllerEndPage();
  if (controller().root().showgrid) _doDrawGrid();

  DictData& dict = controller().dictData();
  PdflibWrapper& wrapper = controller().pdflibWrapper();
  if (dict.masterPageHandle != -1) {
    wrapper.close_pdi_page(dict.masterPageHandle);
    dict.masterPageHandle = -1;
  }
  std::string endOptions;
  // A waiting blocks container is handed over as the page ends, number 5 as "blocks=5", and then
  // reset so that the next page does not get it too.
  if (dict.blocksContainer != -1) {
    endOptions = "blocks=" + intToText(dict.blocksContainer);
    dict.blocksContainer = -1;
  }
  if (dict.templatePageHandle != -1) {
    wrapper.close_pdi_page(dict.templatePageHandle);
    dict.templatePageHandle = -1;
  }
  wrapper.end_page_ext(endOptions);

  int count = 0;
  int position = 0;
  if (parent != nullptr) {
    for (const TokenPtr& sibling : parent->children) {
      if (sibling->type() != TokenType::Page) continue;
      if (sibling.get() == this) position = count;
      ++count;
    }
  }
  count = std::max(count, 1);
  // The share of Page siblings done, rounded to the nearest whole number: the second of three
  // gives 66.67 + 0.5, cut to 67. The minimum count of 1 avoids a division by zero when there is
  // no parent.
  const int percent = static_cast<int>(100.0 / count * (position + 1) + 0.5);
  controller().dispatchTaskProgressValue(percent);
}

// The nearest Pdflib above this page wins; the controller's root stands in when the parent chain
// holds none.
const Pdflib& PagePlayer::playingRoot() const {
  for (const IToken* token = parent; token != nullptr; token = token->parent) {
    if (const auto* root = dynamic_cast<const Pdflib*>(token)) return *root;
  }
  return controller().root();
}

void PagePlayer::_doDrawGrid() {
  const ScriptJson* written = options.json();
  const bool topdownGrid = written != nullptr && written->is_string() &&
                           contains(written->get<std::string>(), "topdown=true");
  PdflibWrapper& wrapper = controller().pdflibWrapper();
  // Keeps the opacity, line width and grey of the grid away from anything drawn after it.
  wrapper.save();
  wrapper.set_gstate(wrapper.create_gstate("opacitystroke=0.5"));
  wrapper.setlinewidth(0.2);
  const double grey = 192.0 / 255.0;
  wrapper.setcolor("stroke", "rgb", grey, grey, grey, 0);

  double step = playingRoot().gridsize;
  // This also keeps the loops below finite, since with a step of zero or less they would never
  // reach the page size.
  if (step <= 0 || step > 256) step = 10;
  ScriptableVariable variable(controller());
  const double w = variable.getDouble(width);
  const double h = variable.getDouble(height);
  // The far edge gets no line: a width of 100 with step 10 gives lines from 0 to 90.
  for (double x = 0; x < w; x += step) {
    wrapper.moveto(x, 0);
    wrapper.lineto(x, h);
  }
  for (double y = 0; y < h; y += step) {
    // Lines are counted from the top edge in both directions: at height 842, y = 20 is drawn at
    // 822 when coordinates start at the bottom.
    const double lineY = topdownGrid ? y : h - y;
    wrapper.moveto(0, lineY);
    wrapper.lineto(w, lineY);
  }
  // All lines form one path, painted by this single call.
  wrapper.stroke();
  wrapper.restore();
}
