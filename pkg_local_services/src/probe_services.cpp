/*
 * Holds two services that look for no executable, which is why both pass no folders and an empty
 * path. One checks a mounted folder and the other fails on purpose, each with a hint built from
 * LocalServiceSettings.
 */
#include "pkg_local_services/probe_services.h"

#include <filesystem>

#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/local_service_settings.h"

namespace fs = std::filesystem;

CorvaultMountService& CorvaultMountService::instance() {
  thread_local CorvaultMountService service;
  return service;
}

CorvaultMountService::CorvaultMountService(std::string mountPoint)
    : AbstractService("CorvaultMountService", {}, std::string()),
      mountPoint_(std::move(mountPoint)) {}

bool CorvaultMountService::isPresent() {
  // Only success is stored, so a share that is mounted later is found by the next probe, but one
  // that goes away afterwards goes unnoticed.
  if (present_) return *present_;
  std::error_code error;
  // An existing but empty folder is what a mount point looks like without its share. A symbolic
  // link does not count as a folder here. The error_code overloads turn an unreadable folder into
  // "not present", since the iterator then equals the end iterator.
  if (fs::is_directory(fs::symlink_status(mountPoint_, error)) &&
      fs::directory_iterator(mountPoint_, error) != fs::directory_iterator()) {
    present_ = true;
    return true;
  }
  // The share's password is not part of the hint: the operator puts it in
  // place of the placeholder, it is never shown or logged.
  const LocalServiceSettings& settings = LocalServiceSettings::current();
  throw LocalServiceNotPresentException(
      "Be sure to mount the Corvault volume on local path: " + mountPoint_ +
      ".\n\nPlace an entry in your /etc/fstab file:\n//" + settings.mediaServer + "/media " +
      mountPoint_ + " cifs ro,username=" + settings.mediaShareUser +
      ",password=<password>,vers=2.0");
}

CrashService& CrashService::instance() {
  thread_local CrashService service;
  return service;
}

CrashService::CrashService() : AbstractService("CrashService", {}, std::string()) {}

bool CrashService::isPresent() {
  if (present_) return *present_;
  // Stored before the throw; this is what makes the second probe answer false.
  present_ = false;
  throw LocalServiceNotPresentException("Crash service should always throw the first time.\n" +
                                        LocalServiceSettings::current().crashPageAddress);
}
