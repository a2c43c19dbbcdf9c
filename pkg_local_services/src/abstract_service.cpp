/*
 * Looks up a service's executable and remembers the outcome for later work. probeExecutable()
 * fills present_ and executable_ by way of lookUp(); requirePresent() then guards code that needs
 * the tool, so a probe has to come before it.
 */
#include "pkg_local_services/abstract_service.h"

#include <sys/stat.h>

#include "pkg_local_services/executable_lookup.h"
#include "pkg_local_services/local_service_not_present_exception.h"

bool fileExistsAt(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

AbstractService::AbstractService(std::string className, std::vector<std::string> folders,
                                 std::optional<std::string> pathVariable)
    : className_(std::move(className)),
      folders_(std::move(folders)),
      pathVariable_(std::move(pathVariable)) {}

bool AbstractService::probeExecutable(const std::string& name, const std::string& hint) {
  if (present_) return *present_;
  // Set before the lookup, so that a probe which throws its hint is remembered and the next one
  // answers false without searching again.
  present_ = false;
  const auto found = lookUp(name);
  executable_ = found.value_or("");
  if (!found) throw LocalServiceNotPresentException(hint);
  present_ = fileExistsAt(executable_);
  return *present_;
}

void AbstractService::requirePresent() const {
  if (!present_) throw LocalServiceNotPresentException(className_ + " is not initialized.");
  if (!*present_) throw LocalServiceNotPresentException(className_ + " is not available.");
}

std::optional<std::string> AbstractService::lookUp(const std::string& name) const {
  return findExecutable(name, folders_, pathVariable_);
}

std::optional<std::string> AbstractService::lookUpOnPathFirst(const std::string& name) const {
  if (auto onPath = findExecutable(name, {}, pathVariable_)) return onPath;
  // The empty string adds no path folders here, while an unset optional would bring in the
  // process's PATH a second time.
  return findExecutable(name, folders_, std::string());
}
