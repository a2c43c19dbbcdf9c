/*
 * Opens the container that collects a page's blocks and, on request, draws the layout of those
 * blocks on the page. onBegin publishes the container handle in the registry, where the block
 * players look for it when they end. onEnd draws from the child tokens, not from the dictionaries,
 * and so evaluates each box again. The kinds are drawn in a fixed order, so image boxes lie over
 * text boxes, those over info boxes, and PDF boxes lie lowest.
 */
#include "pkg_pdflib/generator/blocks_overlay_player.h"

#include <stdexcept>
#include <string>

#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

namespace {

constexpr double kOutlineWidth = 0.75;
// In points: 0.2 / 25.4 * 72.
constexpr double kPageBoxLineWidth = 0.5669291338582678;  // 0.2 mm
constexpr int kProjectingSquareCap = 2;

}  // namespace

PdflibWrapper& BlocksPlayer::pdf() {
  return controller().pdflibWrapper();
}

void BlocksPlayer::onBegin() {
  // Block rectangles go into their dictionaries just as the script gives them, with y growing
  // upwards, so a page counted from the top is refused before a container is made.
  if (controller().topdown) {
    throw std::runtime_error(
        "When creating poca blocks, the page must have the 'topdown=false' option set.");
  }
  DictData& registry = controller().dictData();
  const int container = pdf().poca_new("containertype=dict usage=blocks");
  // The list gathers the handles of the containers opened, while blocksContainer names just the
  // latest one.
  registry.pocaContainers.push_back(container);
  registry.blocksContainer = container;
}

void BlocksPlayer::onEnd() {
  // The two switches are independent: page boxes are drawn even when the layout is off, and need
  // no font.
  if (showpageboxes) _doDrawPageBoxes();
  if (!showlayout) return;
  pdf().save();
  const auto& fonts = controller().dictData().fonts;
  const auto font = fonts.find(fontname);
  if (font == fonts.end()) throw std::runtime_error("Font '" + fontname + "' not defined");
  // Set between save and restore, so the font of the page is back in force after the layout.
  pdf().setfont(font->second, fontsize);
  _doDrawFitboxes(fontsize);
  _doDrawInfoboxes(fontsize);
  _doDrawTextboxes(fontsize);
  _doDrawImageboxes(fontsize);
  pdf().restore();
}

template <class Block>
BlocksPlayer::Box BlocksPlayer::boxOf(const Block& block) {
  ScriptableVariable variable(controller());
  const double llx = variable.getDouble(block.llx);
  const double lly = variable.getDouble(block.lly);
  const double urx = variable.getDouble(block.urx);
  const double ury = variable.getDouble(block.ury);
  return Box{llx, lly, urx, ury};
}

void BlocksPlayer::_doDrawPageBoxes() {
  pdf().save();
  pdf().setlinewidth(kPageBoxLineWidth);
  pdf().setlinecap(kProjectingSquareCap);
  pdf().setcolor("stroke", "cmyk", 0, 0, 1, 0.5);
  // The lines run across the whole page, so its size is needed, and only a Page parent can give
  // it.
  const auto* page = dynamic_cast<const Page*>(parent);
  if (page == nullptr) {
    throw std::invalid_argument(
        "The page boxes of a Blocks token are drawn on its Page, not on a " +
        (parent == nullptr ? std::string("token without parent")
                           : std::string(enumName(parent->type()))));
  }
  ScriptableVariable variable(controller());
  const double width = variable.getDouble(page->width);
  const double height = variable.getDouble(page->height);
  for (const TokenPtr& child : children) {
    if (const auto* block = dynamic_cast<const Pdfblock*>(child.get())) {
      _doDrawPageBox(boxOf(*block), Box{0, 0, width, height});
    }
  }
  pdf().restore();
}

// Extends the four edges of the box over the page. A box 10, 20, 110, 70 on a page of 200 by 300
// gives upright lines at x 10 and 110 from 0 to 300, and level lines at y 20 and 70 from 0 to 200.
void BlocksPlayer::_doDrawPageBox(const Box& box, const Box& page) {
  _doDrawLine(box.llx, page.lly, box.llx, page.ury);
  _doDrawLine(box.urx, page.lly, box.urx, page.ury);
  _doDrawLine(page.llx, box.lly, page.urx, box.lly);
  _doDrawLine(page.llx, box.ury, page.urx, box.ury);
}

void BlocksPlayer::_doDrawLine(double x1, double y1, double x2, double y2) {
  pdf().moveto(x1, y1);
  pdf().lineto(x2, y2);
  pdf().stroke();
}

template <class Block>
void BlocksPlayer::_doDrawBoxesOf(double red, double green, double blue, double fontSize) {
  pdf().save();
  pdf().setlinewidth(kOutlineWidth);
  pdf().setcolor("stroke", "rgb", red, green, blue, 1);
  // The outline uses the stroke colour and the label the fill colour, so both are set to make them
  // match.
  pdf().setcolor("fill", "rgb", red, green, blue, 1);
  for (const TokenPtr& child : children) {
    if (const auto* block = dynamic_cast<const Block*>(child.get())) {
      _doDrawFitBox(boxOf(*block), block->name, fontSize);
    }
  }
  pdf().restore();
}

void BlocksPlayer::_doDrawFitboxes(double fontSize) {
  _doDrawBoxesOf<Pdfblock>(0, 0.31, 1, fontSize);
}

void BlocksPlayer::_doDrawInfoboxes(double fontSize) {
  _doDrawBoxesOf<Infoblock>(1, 0.5, 0.5, fontSize);
}

void BlocksPlayer::_doDrawTextboxes(double fontSize) {
  _doDrawBoxesOf<Textblock>(1, 0.22, 0.22, fontSize);
}

void BlocksPlayer::_doDrawImageboxes(double fontSize) {
  _doDrawBoxesOf<Imageblock>(0, 0.5, 0, fontSize);
}

void BlocksPlayer::_doDrawFitBox(const Box& box, const std::string& label, double fontSize) {
  _doDrawBox(box);
  // The baseline lies one font size and 3 points below the upper edge: with ury 70 and size 8 the
  // label stands at y 59.
  _doDrawText(label, box.llx + 3, box.ury - 3 - fontSize);
}

void BlocksPlayer::_doDrawBox(const Box& box) {
  pdf().moveto(box.llx, box.lly);
  pdf().lineto(box.llx, box.ury);
  pdf().lineto(box.urx, box.ury);
  pdf().lineto(box.urx, box.lly);
  // Closing the path draws the fourth side and joins the last corner like the others.
  pdf().closepath_stroke();
}

void BlocksPlayer::_doDrawText(const std::string& label, double x, double y) {
  pdf().show_xy(label, x, y);
}
