#pragma once

#include <optional>
#include <string>

#include "pkg_local_services/abstract_service.h"

// The package manager "brew": whether it is there and whether it lists
// outdated packages. While it is missing every probe looks again.
class BrewService : public AbstractService {
 public:
  static BrewService& instance();

  // Looks in "../linuxbrew/.linuxbrew/bin" below `homeFolder` (the process's
  // home folder when not given) ahead of `pathVariable` (the process's PATH
  // when not given).
  explicit BrewService(std::optional<std::string> homeFolder = {},
                       std::optional<std::string> pathVariable = {});

  bool isPresent() override;

  // Runs "brew outdated": true when it lists any package.
  bool hasOutdatedFormulae();
};
