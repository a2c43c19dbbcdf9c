/*
 * Finds the brew executable in the Linuxbrew folder or on the search path and asks it for outdated
 * packages. isPresent() has to succeed first, because hasOutdatedFormulae() runs the executable_
 * which that probe stored.
 */
#include "pkg_local_services/brew_service.h"

#include <sstream>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/local_service_settings.h"
#include "pkg_local_services/process_runner.h"

namespace {

std::string brewFolderBelow(const std::optional<std::string>& homeFolder) {
  // A home of "/home/ann" gives "/home/ann/../linuxbrew/.linuxbrew/bin/", which is the linuxbrew
  // user's folder beside it.
  const std::string home = homeFolder ? *homeFolder : KivPaths::instance().home().path();
  return DirectoryExtension::resolvedPath(Directory(home + "/../linuxbrew/.linuxbrew/bin/"));
}

}  // namespace

BrewService& BrewService::instance() {
  thread_local BrewService service;
  return service;
}

BrewService::BrewService(std::optional<std::string> homeFolder,
                         std::optional<std::string> pathVariable)
    : AbstractService("BrewService", {brewFolderBelow(homeFolder)}, std::move(pathVariable)) {}

bool BrewService::isPresent() {
  if (present_) return *present_;
  executable_ = lookUp("brew").value_or("");
  if (fileExistsAt(executable_)) {
    present_ = true;
    return true;
  }
  // present_ stays unset on this path, so each further probe searches again and can find a brew
  // installed in the meantime.
  throw LocalServiceNotPresentException(LocalServiceSettings::current().brewAddress +
                                        "\nUse the instructions to install.");
}

bool BrewService::hasOutdatedFormulae() {
  requirePresent();
  Logger& logger = Logger::get("BrewService");
  KivTracerMixin::trace(logger, {.context = "[PROCESS] " + executable_ + " outdated"});
  const ProcessResult result = runProcess(executable_, {"outdated"});
  std::vector<std::string> outdated;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    // Each line with text counts as one package: "git\n\nwget\n" gives two entries, traced as
    // "git, wget". Empty output means that nothing is outdated.
    if (!line.empty()) outdated.push_back(line);
  }
  if (outdated.empty()) return false;
  std::string joined;
  for (const auto& line : outdated) joined += (joined.empty() ? "" : ", ") + line;
  KivTracerMixin::trace(logger, {.context = "Outdated: " + joined});
  return true;
}
