#pragma once

#include <string>

#include "pkg_local_services/abstract_service.h"

// The read-only media share mounted at "/mnt/corvault". While it is missing
// every probe looks again.
class CorvaultMountService : public AbstractService {
 public:
  static CorvaultMountService& instance();
  explicit CorvaultMountService(std::string mountPoint = "/mnt/corvault");

  // True when the mount point exists and lists at least one entry.
  bool isPresent() override;

 private:
  std::string mountPoint_;
};

// Tries out the failure screen: the first probe fails, later ones answer false.
class CrashService : public AbstractService {
 public:
  static CrashService& instance();
  CrashService();

  bool isPresent() override;
};
