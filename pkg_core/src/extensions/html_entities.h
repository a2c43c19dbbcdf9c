#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The named character references of HTML 5, sorted by name (byte order).
// Names are written without the leading "&"; the legacy names appear both with
// and without their closing ";".
namespace html_entities {

struct Entity {
  std::string_view name;
  std::string_view value;  // UTF-8
};

extern const std::size_t kLongestName;
extern const std::array<Entity, 2231> kEntities;

}  // namespace html_entities
