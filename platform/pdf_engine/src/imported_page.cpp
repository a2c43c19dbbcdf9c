/*
 * Reads the boxes and rotation of a page from another PDF and turns the page into a form XObject
 * of the output document. readPageGeometry fills the geometry from which extent() and
 * normalization() derive the form's /BBox and /Matrix. formForPage builds the form and brings
 * contents, resources and group over through copyForeign, which prepares the source objects before
 * qpdf copies them and mends the copies afterwards. Finished forms are cached in the output
 * document by source page and box, so placing the same page again returns the same form.
 */
#include "imported.h"

#include <qpdf/QPDFLogger.hh>

#include <cmath>
#include <set>

#include "engine_error.h"
#include "number_text.h"
#include "output_document.h"

namespace pdfengine {
namespace {

// Gives nothing unless the value is an array of exactly four numbers, so that callers fall back to
// their default. The corners are normalized because a PDF rectangle may name any two opposite
// ones.
std::optional<Rect> readRect(QPDFObjectHandle value) {
  if (!value.isArray() || value.getArrayNItems() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = value.getArrayItem(i);
    if (!item.isNumber()) return std::nullopt;
    v[i] = item.getNumericValue();
  }
  return Rect{v[0], v[1], v[2], v[3]}.normalized();
}

// When the two do not overlap, `a` comes back unchanged, so the order of the arguments matters:
// callers pass the box read from the file first and the MediaBox second.
Rect intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.llx, b.llx), std::max(a.lly, b.lly), std::min(a.urx, b.urx),
         std::min(a.ury, b.ury)};
  if (r.urx < r.llx || r.ury < r.lly) return a;
  return r;
}

// The address of the parsed file stands for the file, so a key is unique only while that object
// lives; formForPage passes the file to keepAlive before it caches anything.
std::string objectKey(const std::shared_ptr<QPDF>& pdf, QPDFObjectHandle object) {
  return intText(reinterpret_cast<long long>(pdf.get())) + ":" + intText(object.getObjectID()) +
         ":" + intText(object.getGeneration());
}

}  // namespace

QPDFObjectHandle inheritedKey(QPDFObjectHandle page, const std::string& key) {
  QPDFObjectHandle node = page;
  // The nearest node that has the key wins. The limit of 64 levels ends the walk when damaged
  // /Parent references form a loop.
  for (int depth = 0; depth < 64 && node.isDictionary(); ++depth) {
    if (node.hasKey(key)) return node.getKey(key);
    node = node.getKey("/Parent");
  }
  return QPDFObjectHandle::newNull();
}

PageGeometry readPageGeometry(QPDFObjectHandle page) {
  PageGeometry g;
  // US Letter in points, used when no usable MediaBox is found; `present` then has no entry for
  // it.
  Rect media{0, 0, 612, 792};
  if (auto r = readRect(inheritedKey(page, "/MediaBox"))) {
    media = *r;
    g.present[PageBox::Media] = media;
  }
  Rect crop = media;
  if (auto r = readRect(inheritedKey(page, "/CropBox"))) {
    crop = intersect(*r, media);
    g.present[PageBox::Crop] = crop;
  }
  g.effective[PageBox::Media] = media;
  g.effective[PageBox::Crop] = crop;
  for (PageBox box : {PageBox::Bleed, PageBox::Trim, PageBox::Art}) {
    g.effective[box] = crop;
    if (auto r = readRect(inheritedKey(page, boxKey(box)))) {
      // Clipped to the MediaBox and not to the CropBox, so a bleed box may reach beyond the
      // visible page.
      g.effective[box] = intersect(*r, media);
      g.present[box] = g.effective[box];
    }
  }
  QPDFObjectHandle rotate = inheritedKey(page, "/Rotate");
  if (rotate.isNumber()) {
    // Brings the angle into 0 to 270 and down to a quarter turn: -90 becomes 270, 450 becomes 90
    // and 100 becomes 90.
    int degrees = static_cast<int>(std::lround(rotate.getNumericValue())) % 360;
    if (degrees < 0) degrees += 360;
    g.rotate = (degrees / 90) * 90;
  }
  return g;
}

PageBox parseBoxName(const std::string& option, const std::string& word) {
  if (word == "media") return PageBox::Media;
  if (word == "crop") return PageBox::Crop;
  if (word == "bleed") return PageBox::Bleed;
  if (word == "trim") return PageBox::Trim;
  if (word == "art") return PageBox::Art;
  throw EngineError(kErrOptionValue,
                    "Option '" + option + "' has the unknown keyword '" + word + "'");
}

// cloneBoxes overrides useBox. The lookup relies on readPageGeometry having entered all five
// boxes; on an empty geometry at() throws.
Rect ImportedPage::extent() const {
  return geometry.effective.at(cloneBoxes ? PageBox::Media : useBox);
}

Matrix ImportedPage::normalization() const {
  const Rect box = extent();
  const Matrix shift = Matrix::translation(-box.llx, -box.lly);
  const double w = box.width(), h = box.height();
  switch (geometry.rotate) {
    case 90:
      // A quarter turn clockwise, then moved back to the origin: (x, y) goes to (y, w - x). For a
      // box 200 wide and 100 high, the lower-left corner (0, 0) lands at (0, 200), the upper left
      // of a page now 100 wide and 200 high.
      return shift.then(Matrix{0, -1, 1, 0, 0, w});
    case 180:
      return shift.then(Matrix{-1, 0, 0, -1, w, h});
    case 270:
      return shift.then(Matrix{0, 1, -1, 0, h, 0});
    default:
      return shift;
  }
}

// A quarter or three-quarter turn swaps the sides, in step with the matrices in normalization().
double ImportedPage::visibleWidth() const {
  return geometry.rotate % 180 == 0 ? extent().width() : extent().height();
}

double ImportedPage::visibleHeight() const {
  return geometry.rotate % 180 == 0 ? extent().height() : extent().width();
}

namespace {

// Replaces every empty handle below `object` by null, visiting each indirect
// object once: qpdf leaves one wherever a copy met a page tree node.
void nullEmptyHandles(QPDFObjectHandle object, std::set<QPDFObjGen>& seen) {
  // Besides saving work, the set ends the recursion where objects refer to each other in a circle.
  // Direct objects have no number of their own and are walked each time.
  if (object.isIndirect() && !seen.insert(object.getObjGen()).second) return;
  QPDFObjectHandle container = object.isStream() ? object.getDict() : object;
  if (container.isDictionary()) {
    for (const auto& [key, value] : container.getDictAsMap()) {
      if (!value.isInitialized()) {
        container.replaceKey(key, QPDFObjectHandle::newNull());
      } else {
        nullEmptyHandles(value, seen);
      }
    }
  } else if (container.isArray()) {
    const int count = container.getArrayNItems();
    for (int i = 0; i < count; ++i) {
      QPDFObjectHandle item = container.getArrayItem(i);
      if (!item.isInitialized()) {
        // Null keeps the item's place, so the items after it do not shift.
        container.setArrayItem(i, QPDFObjectHandle::newNull());
      } else {
        nullEmptyHandles(item, seen);
      }
    }
  }
}

// Makes every stream's /Length that `object` reaches in its own file direct,
// visiting each indirect object once for the life of the parsed file.
// An indirect /Length may lead anywhere, the page tree too; qpdf copies what
// it reaches but leaves /Length out of the stream's copy, so the copies behind
// it hold empty handles where they met the page tree, and no reference from
// the copied object leads to them to mend it. qpdf keeps a stream's length
// from parsing, so the source's /Length key is no longer needed.
void directStreamLengths(QPDFObjectHandle object, std::set<QPDFObjGen>& seen) {
  // Stops at page tree nodes, since the /Parent of a page would otherwise lead through the whole
  // source document.
  if (object.isIndirect() && (!seen.insert(object.getObjGen()).second || object.isPagesObject()))
    return;
  QPDFObjectHandle container = object.isStream() ? object.getDict() : object;
  if (object.isStream()) {
    QPDFObjectHandle length = container.getKey("/Length");
    if (length.isIndirect()) {
      // A length that resolves to a number is written in its place; any other indirect value is
      // dropped.
      if (length.isInteger())
        container.replaceKey("/Length", QPDFObjectHandle::newInteger(length.getIntValue()));
      else
        container.removeKey("/Length");
    }
  }
  if (container.isDictionary()) {
    for (const auto& [key, value] : container.getDictAsMap())
      if (value.isInitialized()) directStreamLengths(value, seen);
  } else if (container.isArray()) {
    for (const auto& item : container.getArrayAsVector())
      if (item.isInitialized()) directStreamLengths(item, seen);
  }
}

}  // namespace

// Uses a logger of its own, so that silencing this document leaves qpdf's shared default logger as
// it is.
std::shared_ptr<QPDF> newQuietPdf() {
  auto pdf = std::make_shared<QPDF>();
  auto logger = QPDFLogger::create();
  logger->setInfo(logger->discard());
  logger->setWarn(logger->discard());
  logger->setError(logger->discard());
  pdf->setLogger(logger);
  pdf->setSuppressWarnings(true);
  return pdf;
}

QPDFObjectHandle copyForeign(OutputDocument& target, QPDFObjectHandle object,
                             std::set<QPDFObjGen>& prepared) {
  if (object.isIndirect()) {
    // Has to run before the copy, because qpdf follows the references as it finds them at that
    // moment.
    directStreamLengths(object, prepared);
    // qpdf does not copy page tree nodes and hands back an empty handle for
    // them; a reader sees such a reference as null.
    QPDFObjectHandle copy = target.pdf().copyForeignObject(object);
    if (!copy.isInitialized()) return QPDFObjectHandle::newNull();
    // Uses the output document's set, not `prepared`: that one holds object numbers of the source
    // file, and the same number means another object here.
    nullEmptyHandles(copy, target.checkedCopies());
    return copy;
  }
  // qpdf's copier accepts only indirect objects, so direct containers are rebuilt here and each
  // member goes through this function again.
  if (object.isDictionary()) {
    QPDFObjectHandle out = QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : object.getDictAsMap())
      out.replaceKey(key, copyForeign(target, value, prepared));
    return out;
  }
  if (object.isArray()) {
    QPDFObjectHandle out = QPDFObjectHandle::newArray();
    for (const auto& item : object.getArrayAsVector())
      out.appendItem(copyForeign(target, item, prepared));
    return out;
  }
  return object.shallowCopy();
}

QPDFObjectHandle formForPage(OutputDocument& document, const ImportedPage& page) {
  const Rect box = page.extent();
  // The box is part of the key because one page placed by its trim box and by its media box needs
  // two forms.
  const std::string key = "pdi-form:" + objectKey(page.pdf, page.page) + ":" + realText(box.llx) +
                          " " + realText(box.lly) + " " + realText(box.urx) + " " +
                          realText(box.ury);
  if (QPDFObjectHandle* form = document.cached(key)) return *form;

  document.keepAlive(page.pdf);
  QPDFObjectHandle source = page.page;
  QPDFObjectHandle contents = source.getKey("/Contents");
  QPDFObjectHandle form;
  // A page's only content stream becomes the form itself, its data copied
  // unchanged (still compressed). A stream shared by several pages, or
  // several streams, are copied into a new stream.
  const std::string contentKey =
      contents.isStream() ? "pdi-content:" + objectKey(page.pdf, contents) : std::string();
  // Only the first form made from a stream may take over its copy. qpdf returns the same copy for
  // the same object, so a second form with another /BBox would overwrite the first one's
  // dictionary.
  if (contents.isStream() && contents.isIndirect() && !document.cached(contentKey)) {
    form = copyForeign(document, contents, *page.prepared);
    document.cache(contentKey, form);
    QPDFObjectHandle dict = form.getDict();
    // Keys a content stream might carry would now count as form entries. /Matrix and /Group are
    // set only under a condition below, so an old value could remain.
    for (const char* stale : {"/Type", "/Subtype", "/BBox", "/Matrix", "/Resources", "/Group"})
      dict.removeKey(stale);
  } else {
    std::string data;
    std::vector<QPDFObjectHandle> streams;
    if (contents.isStream()) streams.push_back(contents);
    if (contents.isArray()) streams = contents.getArrayAsVector();
    for (QPDFObjectHandle& stream : streams) {
      if (!stream.isStream()) continue;
      auto buffer = stream.getStreamData(qpdf_dl_generalized);
      data.append(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
      // Separates the parts, as one stream may end and the next begin with an operator: "Q" and
      // "q" must not become "Qq". A page without contents leaves the data empty and gives an empty
      // form.
      data += '\n';
    }
    form = newCompressedStream(document.pdf(), data);
  }

  QPDFObjectHandle dict = form.getDict();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  dict.replaceKey("/BBox", document.boxArray(box));
  const Matrix m = page.normalization();
  // Identity is the default for a form's /Matrix, so the key can be left out.
  if (!m.isIdentity())
    dict.replaceKey("/Matrix", QPDFObjectHandle::newArray(
                                   QPDFObjectHandle::Matrix(m.a, m.b, m.c, m.d, m.e, m.f)));
  // Resources may come from a parent node, but the form stands outside that page tree and needs
  // them in its own dictionary; without any it gets an empty one.
  QPDFObjectHandle resources = inheritedKey(page.page, "/Resources");
  if (resources.isDictionary()) resources = copyForeign(document, resources, *page.prepared);
  dict.replaceKey("/Resources",
                  resources.isDictionary() ? resources : QPDFObjectHandle::newDictionary());
  QPDFObjectHandle group = source.getKey("/Group");
  if (group.isDictionary()) group = copyForeign(document, group, *page.prepared);
  // Tested again because the copy may have come back as null.
  if (group.isDictionary()) dict.replaceKey("/Group", group);

  // Cached only when complete, so an exception on the way leaves no half-built form under this
  // key.
  document.cache(key, form);
  return form;
}

}  // namespace pdfengine
