/*
 * Asks uname for the machine type and keeps the answer. isPresent() has to run before
 * getCpuArchitecture(), which throws otherwise.
 */
#include "pkg_local_services/cpu_architecture_service.h"

#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_local_services/process_runner.h"

std::string toString(CpuArchitecture architecture) {
  return enumText(architecture);
}

CpuArchitectureService& CpuArchitectureService::instance() {
  thread_local CpuArchitectureService service;
  return service;
}

CpuArchitectureService::CpuArchitectureService(std::vector<std::string> folders,
                                               std::optional<std::string> pathVariable)
    : AbstractService("CpuArchitectureService", std::move(folders), std::move(pathVariable)) {}

bool CpuArchitectureService::isPresent() {
  return probeExecutable("uname", "Use 'sudo apt install uname' to install.");
}

CpuArchitecture CpuArchitectureService::getCpuArchitecture() {
  requirePresent();
  // The value tbd means "not asked yet". An unknown result is kept as well, so uname runs at most
  // once per service object unless starting it throws.
  if (architecture_ != CpuArchitecture::tbd) return architecture_;
  Logger& logger = Logger::get("CpuArchitectureService");
  KivTracerMixin::trace(logger, {.context = "[PROCESS] " + executable_ + " -m"});
  const ProcessResult result = runProcess(executable_, {"-m"});
  if (result.exitCode != 0) {
    // A failed run gives unknown without reading the output.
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
