/*
 * Converts a gathering entry to and from JSON and builds the text that reports and listings show.
 */
#include "pellmoor/vergaar_info.h"

#include "../text_parts.h"

using json = nlohmann::ordered_json;

namespace {

std::string textOf(const json& map, const char* key) {
  if (!map.contains(key) || map.at(key).is_null()) return "";
  return map.at(key).get<std::string>();
}

}  // namespace

VergaarInfo VergaarInfo::fromJson(const json& map) {
  // Filled by position, so the order must follow the fields' declaration.
  return {textOf(map, "info"), textOf(map, "filename"), textOf(map, "aanduiding"),
          textOf(map, "verdubbeling"), TextParts::split(textOf(map, "extra"), "_")};
}

json VergaarInfo::toJson() const {
  json map = json::object();
  map["info"] = info;
  map["filename"] = filename;
  map["aanduiding"] = aanduiding;
  map["verdubbeling"] = verdubbeling;
  // A token that itself holds "_" comes back as several: "a_b" is read as "a" and "b".
  map["extra"] = TextParts::join(extra, "_");
  return map;
}

std::string VergaarInfo::toString() const {
  return info + ", " + filename + ", " + aanduiding + ", " + verdubbeling;
}
