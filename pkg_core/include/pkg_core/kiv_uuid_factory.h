#pragma once

#include <string>

// The one source of random version-4 identifiers, once per thread.
class KivUuidFactory {
 public:
  static KivUuidFactory& instance();
  // A new random version-4 UUID, 36 lower-case characters in 8-4-4-4-12 groups.
  std::string v4() const;

 private:
  KivUuidFactory() = default;
};
