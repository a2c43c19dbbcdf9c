#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pkg_core/enum_names.h"
#include "pkg_local_services/abstract_service.h"
#include "pkg_local_services/executable_lookup.h"

enum class CpuArchitecture { x86_64, arm64, unknown, tbd };
template <>
struct EnumNames<CpuArchitecture> {
  static constexpr std::string_view type = "CpuArchitecture";
  static constexpr auto members =
      std::to_array<std::string_view>({"x86_64", "arm64", "unknown", "tbd"});
};

// "CpuArchitecture." followed by the member's name.
std::string toString(CpuArchitecture architecture);

// Probes the machine's processor architecture with "uname -m".
class CpuArchitectureService : public AbstractService {
 public:
  // The shared instance of this thread.
  static CpuArchitectureService& instance();

  // Searches `folders` ahead of the process's PATH (tests give their own).
  explicit CpuArchitectureService(std::vector<std::string> folders = extendedSearchFolders(),
                                  std::optional<std::string> pathVariable = {});

  // Whether "uname" is there; probed once. The first probe that finds no
  // executable throws LocalServiceNotPresentException, later ones give false.
  bool isPresent() override;

  // The architecture, worked out once. Needs isPresent() to have run and
  // found the executable.
  CpuArchitecture getCpuArchitecture();

 private:
  CpuArchitecture architecture_ = CpuArchitecture::tbd;
};
