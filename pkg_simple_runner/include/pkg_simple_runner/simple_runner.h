#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pkg_core/kiv_build_version.h"
#include "pkg_local_services/local_services.h"
#include "pkg_simple_runner/feedback_mail.h"
#include "pkg_simple_runner/runner_providers.h"
#include "pkg_simple_runner/worker.h"
#include "pkg_sql_socket_connection/sql_query_service.h"
#include "pkg_state_management/kiv_provider.h"

typedef struct _UiEngineView UiEngineView;
namespace Gtk {
class Widget;
}

// The pages of the window by route, in the order they were registered:
// "/runner" (the runner page) and "/empty" (the splash page).
struct RunnerRoutes {
  using Builder = std::function<Gtk::Widget*(KivBuildContext&)>;
  std::vector<std::pair<std::string, Builder>> routes;
  const Builder& at(const std::string& name) const;
};

// What a runner application hands to `simpleRunner`.
struct SimpleRunnerSetup {
  std::string title;
  KivBuildVersion buildVersion = KivBuildVersion::defaultRecord();
  FeedbackData feedbackData;
  Worker worker;
  // Builds the application's form part (managed by its parent).
  std::function<Gtk::Widget*(KivBuildContext&)> form;
  std::shared_ptr<FormParametersProvider> formParameters;
  // The provider of the form parameters under their own type.
  KivProviderEntry formParametersProvider;
  std::vector<LocalService> requiredServices;
  SqlApplicationPorts sqlPort = SqlApplicationPorts::example;
  ApplicationWrapperBuilder wrapper;
  HeaderWidgetsBuilder headerParts;
  FooterWidgetsBuilder footerParts;
  // How a required tool is probed (the process's services unless set).
  std::function<AbstractService&(LocalService)> resolveService;
};

// The setup's form parameters provided as their own type `T`.
template <class T>
KivProviderEntry formParametersProviderOf(std::shared_ptr<T> formParameters) {
  return kivProviderEntry<T>(
      {.create = [formParameters](KivBuildContext&) { return formParameters; }, .dispose = false});
}

// The providers of the runner's screen tree, outermost first, each with the
// name of the type it provides.
std::vector<std::pair<std::string, KivProviderEntry>> runnerProviders(
    const SimpleRunnerSetup& setup);

// The required tools, with the SQL bridge among the process's services.
AbstractService& runnerServiceOf(LocalService service);

// Starts a runner application in the engine's view: logging, the crash
// hook, the licence list (the maker's notice of rights, the icons'
// licences), the window (1280 by 720, titled by the application), the required
// tools' check (the failure screen when one is missing), then the providers
// and the shell with its splash page. Returns once the screen is in place.
void simpleRunner(UiEngineView* view, SimpleRunnerSetup setup);
