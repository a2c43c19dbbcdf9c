/*
 * Builds the notice of rights from the build version and registers it as a licence entry.
 */
#include "pkg_simple_runner/runner_licence.h"

ui_engine::LicenceEntry noticeOfRights(const KivBuildVersion& version) {
  return {{version.packageName()},
          "\u00A9 " + version.buildYear() +
              " Vantorel. All rights reserved.\n\nThis program may be used only as agreed with "
              "Vantorel; copying it or passing it on needs Vantorel's written consent."};
}

void initRunnerLicence(const KivBuildVersion& version, ui_engine::LicenceRegistry& registry) {
  // The lambda keeps its own copy of the version, so it can run after the caller's is gone.
  registry.add([version] { return std::vector<ui_engine::LicenceEntry>{noticeOfRights(version)}; });
}
