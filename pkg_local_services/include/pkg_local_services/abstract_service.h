#pragma once

#include <optional>
#include <string>
#include <vector>

// The common part of the probes of local tools. A probe runs once and caches
// its answer; a missing tool raises LocalServiceNotPresentException with the
// service's install hint.
class AbstractService {
 public:
  virtual ~AbstractService() = default;
  AbstractService(const AbstractService&) = delete;
  AbstractService& operator=(const AbstractService&) = delete;

  // Whether the tool is there; raises LocalServiceNotPresentException with
  // the install hint when a probe does not find it.
  virtual bool isPresent() = 0;

  // The cached presence; nothing while unprobed.
  std::optional<bool> presence() const { return present_; }
  // The full path of the tool found by the probe; "" before and when missing.
  const std::string& executable() const { return executable_; }

 protected:
  // `className` names the service in its messages and on its logger;
  // `folders` are searched ahead of `pathVariable` (the process's PATH when
  // not given).
  AbstractService(std::string className, std::vector<std::string> folders,
                  std::optional<std::string> pathVariable);

  // The probe shared by the services of one executable: cached, the lookup
  // on the extended search path, then whether the file exists.
  bool probeExecutable(const std::string& name, const std::string& hint);

  // Raises "<Class> is not initialized." while unprobed and
  // "<Class> is not available." while absent.
  void requirePresent() const;

  // The extended search folders, then the process's search path.
  std::optional<std::string> lookUp(const std::string& name) const;
  // The process's search path, then the extended search folders.
  std::optional<std::string> lookUpOnPathFirst(const std::string& name) const;

  const std::string& className() const { return className_; }

  std::optional<bool> present_;
  std::string executable_;

 private:
  std::string className_;
  std::vector<std::string> folders_;
  std::optional<std::string> pathVariable_;
};

// Whether a file (or whatever else) exists at `path`; "" never exists.
bool fileExistsAt(const std::string& path);
