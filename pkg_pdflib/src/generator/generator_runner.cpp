#include "pkg_pdflib/generator/generator_runner.h"

#include <cstdio>

#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

void GeneratorRunner::onControllerError(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
}

void GeneratorRunner::run(std::shared_ptr<const Pdflib> root, PdflibWrapper* pdflibWrapper) {
  // An engine object of this call's own is deleted when the call ends, also
  // when it fails.
  std::unique_ptr<PdflibWrapper> owned;
  if (pdflibWrapper == nullptr) {
    owned = std::make_unique<PdflibWrapper>();
    pdflibWrapper = owned.get();
  }
  auto controller = ScriptController::create(*pdflibWrapper, std::move(root));
  GeneratorRunner runner;
  controller->addControllerListener(runner);
  controller->addTaskListener(runner);
  controller->addAbortProvider(runner);
  controller->doPlay();
  if (owned) owned->delete_();
}
