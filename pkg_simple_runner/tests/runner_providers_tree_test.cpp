/*
 * Checks the list that runnerProviders builds from a setup: first the names in order, then the
 * tree those entries make when KivMultiProvider places them one inside the other. A walk from the
 * innermost context up to the root collects the type that each holder keeps, so that the nesting
 * can be compared with the expected order. At the end the tree is unmounted, and the form, which
 * the test still holds, must not be disposed. The preferences store is registered before the
 * providers are made and taken out after the unmount.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pkg_application_scaffold/kiv_scaffold.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/kiv_event_bus.h"
#include "pkg_simple_runner/simple_runner.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_themes/kiv_theme_model.h"

namespace {

class JobForm : public FormParametersProvider {
 public:
  bool doValidate() override { return true; }
};

TEST(RunnerProviderTree, TwentyOneProvidersNestedInOrder) {
  const auto preferences = std::filesystem::temp_directory_path() /
                           ("provider_tree_" + std::to_string(::getpid())) / "preferences.json";
  KivPreferences::registerStore(std::make_shared<KivPreferencesStore>(preferences));
  auto form = std::make_shared<JobForm>();
  SimpleRunnerSetup setup;
  setup.title = "Pellmoor";
  setup.buildVersion = KivBuildVersion("pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 49090",
                                       "Version 0.1.18");
  setup.formParameters = form;
  // The entry is made from the pointer to JobForm itself, and the tree below therefore offers the
  // form under JobForm, not under its base FormParametersProvider.
  setup.formParametersProvider = formParametersProviderOf(form);

  // These are labels and not always type names: "FormParameters" stands for the JobForm entry and
  // "List<LocalService>" for a std::vector<LocalService>, as the same positions in `types` below
  // show.
  const std::vector<std::string> expected = {"IApplication",          "FeedbackData",
                                             "HeaderProvider",        "FooterProvider",
                                             "QueueProvider",         "BusyProvider",
                                             "SqlApplicationPorts",   "List<LocalService>",
                                             "HeaderWidgetsBuilder",  "FooterWidgetsBuilder",
                                             "MyFormIsValidProvider", "CanForwardToProvider",
                                             "FormParameters",        "KivLocaleModel",
                                             "KivScaffoldModel",      "KivDarkModeModel",
                                             "KivThemeModel",         "KivBuildVersion",
                                             "KivEventBus",           "Worker",
                                             "RunnerRoutes"};
  const auto providers = runnerProviders(setup);
  std::vector<std::string> names;
  std::vector<KivProviderEntry> entries;
  for (const auto& [name, provider] : providers) {
    names.push_back(name);
    entries.push_back(provider);
  }
  EXPECT_EQ(names, expected);

  // Placed in a tree, each provider holds its value one level inside the
  // one before; the form parameters are provided under their own type.
  KivFrameScheduler scheduler([] {});
  auto root = KivBuildContext::createRoot(scheduler);
  KivBuildContext& inner = KivMultiProvider::place(*root, entries);
  std::vector<std::string> nesting;
  // Goes from the innermost context up to the root, whose parent is null. Each type is put in
  // front of those already found, so the outermost provider ends up first, as in `expected`.
  for (const KivBuildContext* at = &inner; at != nullptr; at = at->parent()) {
    // Contexts without a holder are passed over and leave no gap in the list.
    if (const auto* holder = at->holder())
      nesting.insert(nesting.begin(), kivTypeName(holder->type));
  }
  const std::type_index types[] = {typeid(IApplication),
                                   typeid(FeedbackData),
                                   typeid(HeaderProvider),
                                   typeid(FooterProvider),
                                   typeid(QueueProvider),
                                   typeid(BusyProvider),
                                   typeid(SqlApplicationPorts),
                                   typeid(std::vector<LocalService>),
                                   typeid(HeaderWidgetsBuilder),
                                   typeid(FooterWidgetsBuilder),
                                   typeid(MyFormIsValidProvider),
                                   typeid(CanForwardToProvider),
                                   typeid(JobForm),
                                   typeid(KivLocaleModel),
                                   typeid(KivScaffoldModel),
                                   typeid(KivDarkModeModel),
                                   typeid(KivThemeModel),
                                   typeid(KivBuildVersion),
                                   typeid(KivEventBus),
                                   typeid(Worker),
                                   typeid(RunnerRoutes)};
  // Has to stop the test on a mismatch, since the loop below indexes `types` by the size of
  // `nesting`.
  ASSERT_EQ(nesting.size(), std::size(types));
  for (std::size_t i = 0; i < nesting.size(); ++i) {
    // The message counts from 1, so the form at index 12 is reported as provider 13.
    EXPECT_EQ(nesting[i], kivTypeName(types[i])) << "provider " << i + 1;
  }
  // Compares addresses: the tree hands out the form itself and not a copy.
  EXPECT_EQ(&KivProvider<JobForm>::of(inner), form.get());
  EXPECT_EQ(KivProvider<KivBuildVersion>::of(inner).packageName(), "pellmoor");
  const auto& routes = KivProvider<RunnerRoutes>::of(inner).routes;
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0].first, "/runner");
  EXPECT_EQ(routes[1].first, "/empty");

  // The form parameters and the build version belong to the application:
  // the end of the tree leaves them alone.
  root->unmount();
  // The local shared_ptr keeps the form alive, so it can still be asked after the unmount.
  EXPECT_FALSE(form->disposed());
  KivPreferences::registerStore(nullptr);
  std::filesystem::remove_all(preferences.parent_path());
}

}  // namespace
