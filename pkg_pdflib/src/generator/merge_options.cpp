/*
 * Builds the page list, the option texts and the cache key for merging pages of an imported PDF,
 * and copies text annotations from it to the current output page. The option texts hang together
 * through the orientation text: when it is not blank, the page is opened without options and
 * placed with adjustpage plus the turn instead of the merge options. The annotation copy reads the
 * source by pCOS paths, puts defaults in place of unusable entries and then creates a new
 * annotation.
 */
#include "pkg_pdflib/generator/merge_options.h"

#include <cmath>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/pdflib_wrapper.h"

// allpages wins over pages, and pages over page. A count of 3 gives "1,2,3", pages "2,5" is passed
// on unchanged, and when the list stays empty the single page stands in, so page 4 gives "4".
std::string mergePageListText(bool allpages, const std::string& pages, int page, double pageCount) {
  std::string list;
  if (allpages) {
    const double count = std::trunc(pageCount);
    for (std::int64_t n = 1; n <= count; ++n) {
      if (n > 1) list += ',';
      list += intToText(n);
    }
  } else {
    list = pages;
  }
  return list.empty() ? intToText(page) : list;
}

// A turn is asked for only when both orientations are known and differ. The leading blank lets the
// text be appended directly to another option.
std::string mergeOrientationText(PageOrientation wanted, PageOrientation own) {
  if (wanted == PageOrientation::unknown || own == PageOrientation::unknown || own == wanted) {
    return "";
  }
  return " orientate=west";
}

std::string mergePageOpenOptions(const std::string& orientationText,
                                 const std::string& mergeOptions) {
  if (StringExtension::isNotBlank(orientationText)) return "";
  // This longer text must be tested first, because it also contains "cloneboxes" and would
  // otherwise be answered with true. A bare "cloneboxes" counts as true.
  if (mergeOptions.find("cloneboxes=false") != std::string::npos) return "cloneboxes=false";
  if (mergeOptions.find("cloneboxes") != std::string::npos) return "cloneboxes=true";
  return "";
}

std::string mergeFitOptions(const std::string& orientationText, const std::string& mergeOptions) {
  // The merge options are dropped for a turned page: " orientate=west" gives "adjustpage
  // orientate=west".
  if (!StringExtension::trim(orientationText).empty()) return "adjustpage" + orientationText;
  return mergeOptions + orientationText;
}

// The merge options are part of the key because the options for opening the page are derived from
// them. Item 2 of a.pdf with empty options has the key "2:a.pdf:".
std::string mergePageKey(const std::string& pageItem, const std::string& path,
                         const std::string& mergeOptions) {
  return pageItem + ":" + path + ":" + mergeOptions;
}

namespace {

// The pCOS prefix "type:" asks for the kind of an object instead of its value, so a caller can
// test an entry before reading it.
bool isType(PdflibWrapper& wrapper, int doc, const std::string& path, std::string_view type) {
  return StringExtension::equalsIgnoreCase(wrapper.pcos_get_string(doc, "type:" + path), type);
}

bool hasLength(PdflibWrapper& wrapper, int doc, const std::string& path, double length) {
  return wrapper.pcos_get_number(doc, "length:" + path) == length;
}

// A text entry of the annotation, or the empty text with a severe log line.
std::string annotationText(PdflibWrapper& wrapper, Logger& logger, int doc, const std::string& path,
                           const std::string& label, const std::string& missing, int index) {
  if (isType(wrapper, doc, path, "string")) {
    std::string text = wrapper.pcos_get_string(doc, path);
    logger.info("\t" + label + " = '" + text + "'");
    return text;
  }
  logger.severe(missing + intToText(index));
  return "";
}

}  // namespace

void copyTextAnnotation(PdflibWrapper& wrapper, Logger& logger, int doc,
                        const std::string& annotsPath, int index) {
  // For index 2 on the first page this gives "pages[0]/annots[2]", to which the entry names below
  // are added.
  const std::string a = annotsPath + "[" + intToText(index) + "]";
  const std::string subtype = wrapper.pcos_get_string(doc, a + "/Subtype");
  logger.info("Subtype " + subtype);
  // Annotations of other kinds, such as links, are logged but not copied.
  if (!StringExtension::equalsIgnoreCase(subtype, "Text")) return;

  double rect[4] = {0, 0, 0, 0};
  // The length is asked only of an array, and it must be exactly 4 because the indices 0 to 3 are
  // read next. Otherwise the rectangle stays all zero and the annotation is still created.
  if (isType(wrapper, doc, a + "/Rect", "array") && hasLength(wrapper, doc, a + "/Rect", 4)) {
    for (int i = 0; i < 4; ++i) {
      rect[i] = wrapper.pcos_get_number(doc, a + "/Rect[" + intToText(i) + "]");
    }
    logger.info("\trect = " + doubleToText(rect[0]) + ", " + doubleToText(rect[1]) + ", " +
                doubleToText(rect[2]) + ", " + doubleToText(rect[3]));
  } else {
    logger.info(a + "/Rect <not available>");
  }
  const std::string contents = annotationText(wrapper, logger, doc, a + "/Contents", "contents",
                                              "No contents found for annotation ", index);
  const std::string name = annotationText(wrapper, logger, doc, a + "/NM", "name",
                                          "No name found for annotation ", index);
  const std::string title = annotationText(wrapper, logger, doc, a + "/T", "title",
                                           "No title found for annotation ", index);
  // Black is the default. PDF also allows colour arrays with one or four entries; these are not
  // converted and give black too.
  double color[3] = {0, 0, 0};
  if (isType(wrapper, doc, a + "/C", "array") && hasLength(wrapper, doc, a + "/C", 3)) {
    for (int i = 0; i < 3; ++i) {
      color[i] = wrapper.pcos_get_number(doc, a + "/C[" + intToText(i) + "]");
    }
    logger.info("\tcolor = '" + doubleToText(color[0]) + ", " + doubleToText(color[1]) + ", " +
                doubleToText(color[2]) + "'");
  } else {
    logger.severe("No color found for annotation " + intToText(index));
  }
  // The braces keep contents and title together as one option value each when they contain blanks.
  wrapper.create_annotation(rect[0], rect[1], rect[2], rect[3], subtype,
                            "contents={" + contents + "} name=" + name + " title={" + title +
                                "} annotcolor={rgb " + doubleToText(color[0]) + " " +
                                doubleToText(color[1]) + " " + doubleToText(color[2]) + "}");
}
