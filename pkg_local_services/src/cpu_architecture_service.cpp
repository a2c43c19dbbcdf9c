#include "pkg_local_services/cpu_architecture_service.h"

#include <sys/stat.h>

#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_local_services/executable_lookup.h"
#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/process_runner.h"

std::string toString(CpuArchitecture architecture) {
  return enumText(architecture);
}

CpuArchitectureService& CpuArchitectureService::instance() {
  thread_local CpuArchitectureService service(extendedSearchFolders());
  return service;
}

CpuArchitectureService::CpuArchitectureService(std::vector<std::string> folders,
                                               std::optional<std::string> pathVariable)
    : folders_(std::move(folders)), pathVariable_(std::move(pathVariable)) {}

bool CpuArchitectureService::isPresent() {
  if (present_) return *present_;
  present_ = false;
  const auto found = findExecutable("uname", folders_, pathVariable_);
  executable_ = found.value_or("");
  if (!found) throw LocalServiceNotPresentException("Use 'sudo apt install uname' to install.");
  struct stat info {};
  present_ = ::stat(executable_.c_str(), &info) == 0;
  return *present_;
}

CpuArchitecture CpuArchitectureService::getCpuArchitecture() {
  if (!present_) {
    throw LocalServiceNotPresentException("CpuArchitectureService is not initialized.");
  }
  if (!*present_) throw LocalServiceNotPresentException("CpuArchitectureService is not available.");
  if (architecture_ != CpuArchitecture::tbd) return architecture_;
  Logger& logger = Logger::get("CpuArchitectureService");
  KivTracerMixin::trace(logger, {.context = "[PROCESS] " + executable_ + " -m"});
  const ProcessResult result = runProcess(executable_, {"-m"});
  if (result.exitCode != 0) {
    architecture_ = CpuArchitecture::unknown;
  } else if (result.output.find("x86_64") != std::string::npos ||
             result.output.find("x64-based") != std::string::npos) {
    architecture_ = CpuArchitecture::x86_64;
  } else if (result.output.find("arm64") != std::string::npos) {
    architecture_ = CpuArchitecture::arm64;
  } else {
    architecture_ = CpuArchitecture::unknown;
    KivTracerMixin::error(logger, "Unhandled CPU architecture: " + result.output);
  }
  return architecture_;
}
