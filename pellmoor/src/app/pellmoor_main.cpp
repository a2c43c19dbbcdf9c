// The entry of the application library: the command line, the one form
// parameters object of the process, and the runner with the application's
// inputs.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "build_record.h"
#include "pellmoor/command_line.h"
#include "pellmoor/my_form_parameters_provider.h"
#include "pellmoor/pellmoor_worker.h"
#include "pellmoor_form_part.h"
#include "pkg_core/kiv_build_version.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/simple_runner.h"
#include "ui_engine/application_entry.h"
#include "ui_engine/ui_engine.h"

namespace {

// Cuts the text at each ";" and drops empty pieces: "a;;b;" gives "a" and "b", and an empty text
// gives an empty list. Blanks around an address are kept.
std::vector<std::string> splitAddresses(const std::string& text) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find(';', start);
    // Without a further ";" the length is huge, and substr cuts it to what is left.
    const std::string address = text.substr(start, end - start);
    if (!address.empty()) addresses.push_back(address);
    // Must come before the step below: npos + 1 wraps to 0, which would start the text over
    // without end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return addresses;
}

std::shared_ptr<const PellmoorText> textAt(KivBuildContext* position) {
  if (position != nullptr) {
    if (auto* locale = KivProvider<KivLocaleModel>::maybeOf(*position)) {
      return lookupPellmoorText(locale->locale());
    }
  }
  return lookupPellmoorText("nl_NL");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void ui_engine_application_main(
    UiEngineView* view, const char* const* arguments) {
  std::vector<std::string> options;
  // The array carries no count; a null pointer has to close it.
  for (const char* const* argument = arguments; *argument != nullptr; ++argument) {
    options.emplace_back(*argument);
  }
  auto formParameters = std::make_shared<MyFormParametersProvider>();
  std::vector<StartupNotice> notices;
  // The presence of an exit code ends the process, so a code of 0 also stops here, before the
  // runner is set up.
  if (const auto exitCode =
          handleCommandLine(options, *formParameters, std::cout, std::cerr, notices)) {
    std::cout.flush();
    std::cerr.flush();
    std::exit(*exitCode);
  }

  SimpleRunnerSetup setup;
  setup.title = "Pellmoor";
  setup.buildVersion =
      KivBuildVersion("pellmoor", PELLMOOR_BUILD, PELLMOOR_REVISION, PELLMOOR_VERSION);
  setup.feedbackData = {PELLMOOR_FEEDBACK_SENDER, PELLMOOR_FEEDBACK_RECIPIENT,
                        splitAddresses(PELLMOOR_FEEDBACK_COPIES)};
  setup.worker = {
      .workerCallback =
          [](std::shared_ptr<WorkerParameters> parameters) { myWorkerCallback(*parameters); },
      .workerParametersCallback =
          [](KivBuildContext* context, FormParametersProvider& form,
             const WorkerParameters& runner) -> std::shared_ptr<WorkerParameters> {
        // The cast is unchecked. It holds because the provider given to the runner below is the
        // MyFormParametersProvider made above.
        return myWorkerParametersCallback(textAt(context),
                                          static_cast<MyFormParametersProvider&>(form), runner);
      }};
  ui_engine::Messenger& messenger = ui_engine_view_get_messenger(view);
  // The builder owns its copies of the shared pointer and the notices, so it can run after this
  // function has returned; the messenger is held by reference and must live as long. A second call
  // would build a form on the same parameters and log the notices again.
  setup.form = [formParameters, notices, &messenger](KivBuildContext& position) -> Gtk::Widget* {
    return Gtk::make_managed<PellmoorFormPart>(position, messenger, *formParameters, notices);
  };
  // The command line, the form and the runner all share this one object, so values set from the
  // options are the ones the form starts with.
  setup.formParameters = formParameters;
  setup.formParametersProvider = formParametersProviderOf(formParameters);
  simpleRunner(view, std::move(setup));
}
