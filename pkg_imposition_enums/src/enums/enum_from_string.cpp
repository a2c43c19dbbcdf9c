/*
 * Turns setting texts into enum members by looking them up among the names each enum lists.
 * Readers of enums with multi-word members first change hyphens to underscores, while the others
 * pass the text on as it stands. Nothing is trimmed or changed in case, so "top " and "Horizontal"
 * match no member.
 */
#include <algorithm>
#include <string>

#include "pkg_imposition_enums/anchor.h"
#include "pkg_imposition_enums/facing.h"
#include "pkg_imposition_enums/flow_direction.h"
#include "pkg_imposition_enums/flow_start.h"
#include "pkg_imposition_enums/imposition_type.h"
#include "pkg_imposition_enums/orientate.h"
#include "pkg_imposition_enums/position.h"

namespace {

// Settings may write the multi-word members with hyphens.
std::string hyphensAsUnderscores(std::string_view text) {
  std::string name(text);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

}  // namespace

Anchor anchorFromString(std::string_view text) {
  return enumByName<Anchor>(text);
}

Facing facingFromString(std::string_view text) {
  return enumByName<Facing>(hyphensAsUnderscores(text));
}

FlowDirection flowDirectionFromString(std::string_view text) {
  return enumByName<FlowDirection>(text);
}

FlowStart flowStartFromString(std::string_view text) {
  return enumByName<FlowStart>(hyphensAsUnderscores(text));
}

ImpositionType impositionTypeFromString(std::string_view text) {
  return enumByName<ImpositionType>(hyphensAsUnderscores(text));
}

Orientate orientateFromString(std::string_view text) {
  return enumByName<Orientate>(text);
}

Position positionFromString(std::string_view text) {
  // Has to come before the lookup: no member has an empty name, so the lookup would throw.
  if (text.empty()) return Position::portrait;
  return enumByName<Position>(text);
}
