// Match boxes: rectangles of placed objects recorded by name on the page,
// and their queries.
#include "text/matchbox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "api_guard.h"
#include "engine.h"
#include "engine_error.h"
#include "rectangle_path.h"

namespace pdfengine::text {

void recordMatchbox(OutputPage& page, const OptionValue& option,
                    const std::array<Point, 4>& corners) {
  const OptionList suboptions = OptionList::parse(option.raw(), {"name"});
  const std::string name = suboptions.text("name");
  if (name.empty()) throw EngineError(kErrOptionValue, "Option 'matchbox' needs a name");
  // Kept in the page's default space, so that a query answers in the user
  // space current at that time, also after the placing state was restored.
  std::array<Point, 4> placed;
  // With a matrix that moves by (100, 50), the corner (0, 0) is stored as (100, 50).
  for (size_t i = 0; i < corners.size(); ++i) placed[i] = page.state().ctm.apply(corners[i]);
  page.matchboxes.push_back({name, placed});
}

namespace {

// Measures along the edge itself, so a rotated box keeps its true size: (0, 0) to (30, 40) is 50.
double distance(const Point& a, const Point& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// Answers one keyword about the current page. The name "*" asks about the list of distinct names,
// any other name about its instances, both numbered from 1. Outside a page the list is empty, so
// counts are 0. Keywords are compared in lower case, which the caller has to provide.
double infoMatchbox(Engine& e, const std::string& name, int number, const std::string& keyword) {
  const std::vector<Matchbox> none;
  const std::vector<Matchbox>& boxes = e.inPage() ? e.page().matchboxes : none;
  if (name == "*") {
    // Distinct names in order of first appearance: boxes a, b, a give a, b and a count of 2.
    std::vector<std::string> names;
    for (const Matchbox& box : boxes)
      if (std::find(names.begin(), names.end(), box.name) == names.end()) names.push_back(box.name);
    if (keyword == "count") return static_cast<double>(names.size());
    if (keyword == "name") {
      if (number < 1 || number > static_cast<int>(names.size())) return -1;
      return e.addString(names[static_cast<size_t>(number - 1)]);
    }
    throw EngineError(kErrArgument,
                      "Keyword '" + keyword + "' is not valid for the matchbox name '*'");
  }
  // Instances keep the order in which they were recorded. Among boxes a, b, a, number 2 of "a" is
  // the third box.
  std::vector<const Matchbox*> instances;
  for (const Matchbox& box : boxes)
    if (box.name == name) instances.push_back(&box);
  if (keyword == "count") return static_cast<double>(instances.size());
  // The range is checked before the cast; a number outside it leaves a null pointer, and each
  // keyword below picks its own answer for that.
  const Matchbox* box = number >= 1 && number <= static_cast<int>(instances.size())
                            ? instances[static_cast<size_t>(number - 1)]
                            : nullptr;
  if (keyword == "exists") return box ? 1 : 0;
  std::array<Point, 4> corners{};
  if (box) {
    // Undoes the matrix in force now, not the one in force at recording, so the same box can give
    // different numbers after a scale or move.
    const Matrix toUser = inverse(e.page().state().ctm);
    for (size_t i = 0; i < corners.size(); ++i) corners[i] = toUser.apply(box->corners[i]);
  }
  // A path around the rectangle; -1 (no path) for an instance that does not exist.
  if (keyword == "boundingbox" || keyword == "rectangle")
    return box ? rectanglePath(e, corners) : -1;
  // Corner 0 is shared by both edges: 0 to 1 is the width, 0 to 3 the height.
  if (keyword == "width") return box ? distance(corners[0], corners[1]) : 0;
  if (keyword == "height") return box ? distance(corners[0], corners[3]) : 0;
  // Accepts x1 to y4, so "x3" reads corners[2].x. A missing instance gives 0, which is also a
  // possible coordinate; "exists" tells the two apart.
  if (keyword.size() == 2 && (keyword[0] == 'x' || keyword[0] == 'y') && keyword[1] >= '1' &&
      keyword[1] <= '4') {
    if (!box) return 0;
    const Point& corner = corners[static_cast<size_t>(keyword[1] - '1')];
    return keyword[0] == 'x' ? corner.x : corner.y;
  }
  // Reached for a missing instance too, so a misspelt keyword does not pass as an absent box.
  throw EngineError(kErrArgument, "Unknown keyword '" + keyword + "' for PDF_info_matchbox");
}

}  // namespace
}  // namespace pdfengine::text

extern "C" double PDF_info_matchbox(PDF* p, const char* boxname, int len, int num,
                                    const char* keyword) {
  using namespace pdfengine;
  return guarded(p, "PDF_info_matchbox", -1.0, [&](Engine& e) -> double {
    // Only the keyword is lowered; box names stay case-sensitive.
    return text::infoMatchbox(e, textArg(boxname, len), num, lowerCase(textArg(keyword)));
  });
}
