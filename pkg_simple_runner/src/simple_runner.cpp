/*
 * Starts the runner inside a toolkit view. simpleRunner stores the setup, does the process-wide
 * registrations, and then gives the view either a SimpleRunnerApp or, when a required local
 * service is missing, a failure screen. The app places the models from runnerProviders in a
 * context tree, shows the "/empty" page, and lets ShellReadyGate call navigateTo, which swaps in
 * "/runner". The provider and route callbacks hold a pointer to the setup, so the setup has to
 * outlive the tree.
 */
#include "pkg_simple_runner/simple_runner.h"

#include <gtkmm.h>

#include <iostream>

#include "pkg_application_scaffold/kiv_scaffold.h"
#include "pkg_colors/color_tables.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_icons/kiv_icon_licences.h"
#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/kiv_event_bus.h"
#include "pkg_simple_runner/runner_colors.h"
#include "pkg_simple_runner/runner_crash_hook.h"
#include "pkg_simple_runner/runner_licence.h"
#include "pkg_simple_runner/runner_logging.h"
#include "pkg_simple_runner/runner_screens.h"
#include "pkg_simple_runner/shell_startup.h"
#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_task_queue.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_failed_application.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_screen_style.h"
#include "pkg_widgets/kiv_widget_frames.h"
#include "ui_engine/toolkit_language.h"
#include "ui_engine/ui_engine.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr KivColor kAlarmRed{0xFFDC3545};

// Pairs a name with a provider entry whose create function needs no context: the inner lambda
// receives the KivBuildContext and ignores it. Without further arguments the entry has an empty
// init function and dispose switched on.
template <class T>
std::pair<std::string, KivProviderEntry> entry(std::string name,
                                               std::function<std::shared_ptr<T>()> create,
                                               std::function<void(T&)> init = {},
                                               bool dispose = true) {
  return {std::move(name),
          kivProviderEntry<T>({.create = [create](KivBuildContext&) { return create(); },
                               .init = std::move(init),
                               .dispose = dispose})};
}

// Gives a provider its own shared copy, so that the tree does not hand out the object inside the
// setup.
template <class T>
std::shared_ptr<T> copyOf(const T& value) {
  return std::make_shared<T>(value);
}

// The window's root part: the notices over the page stack, the splash page
// first and the runner page once the ready gate lets it in; the theme's
// style sheet follows the dark-mode model, and closing the window stops the
// SQL bridge of an application that uses one.
class SimpleRunnerApp : public RunnerNotices {
 public:
  SimpleRunnerApp(const SimpleRunnerSetup& setup)
      : setup_(setup), host_(*this), themes_(std::make_unique<KivThemeModel>()) {}

  // The order matters here. The models are placed before the style sheet looks them up, the sheet
  // exists before the theme provider asks for its current theme, and position_ is set before the
  // gate or the window can use it.
  void start() {
    std::vector<KivProviderEntry> entries;
    // Only the entries go into the tree, in list order; the names are dropped.
    for (auto& [name, provider] : runnerProviders(setup_)) entries.push_back(provider);
    KivBuildContext& models = KivMultiProvider::place(host_.root(), entries);

    // The brand theme of the current mode for every part below: the style
    // sheet (which tells when it switches, and on each frame of the change
    // from one mode's colours to the other's) and the theme it shows.
    auto& themes = KivProvider<KivThemeModel>::of(models);
    auto& darkMode = KivProvider<KivDarkModeModel>::of(models);
    sheet_ = std::make_unique<KivThemeStyleSheet>(
        themes, darkMode, kivSystemPrefersDark,
        [this](const std::string& css) { style_.load(css); },
        [](const KivThemeData& theme) { return runnerCss(runnerColors(theme)); },
        kivWidgetFrames(*this));
    // The app owns the sheet through sheet_, so the tree only borrows it and has dispose switched
    // off.
    KivBuildContext& sheet = KivProvider<KivThemeStyleSheet>::place(
        models,
        {.create = [this](KivBuildContext&) { return kivBorrowed(*sheet_); }, .dispose = false});
    KivBuildContext& inner = KivProvider<KivThemeData>::place(
        sheet,
        {.create = [this](KivBuildContext&) { return sheet_->current(); }, .dispose = false});
    // The innermost context has every provider placed above it. The window, navigateTo and
    // textsNow all start their lookups here.
    position_ = &inner;
    KivScreenHost::attach(*this, inner);
    navigatorKey().attach(inner);

    add(stack_);
    stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
    get_accessible()->set_name(setup_.title);
    stack_.get_accessible()->set_name(setup_.title);
    const auto& routes = KivProvider<RunnerRoutes>::of(inner);
    Gtk::Widget* splash = routes.at("/empty")(inner);
    stack_.add(*splash, "/empty");
    show_all();

    // The gate takes its services and port from the tree. Its error text is English because a
    // failed bridge start does not navigate, which leaves the splash page on screen.
    gate_ = std::make_unique<ShellReadyGate>(
        KivProvider<std::vector<LocalService>>::of(inner),
        KivProvider<SqlApplicationPorts>::of(inner), SqlQueryService::instance(), timers_,
        ShellReadyGate::Hooks{[this](bool ready) { ready_ = ready; }, [this] { navigateTo(); },
                              [this](const std::string& text, std::chrono::seconds duration) {
                                clearSnackBars();
                                showSnackBar(text, duration, kAlarmRed);
                              },
                              [] { return lookupSimpleRunnerText("en_US"); }});
    // The ready gate runs as a task of its own, right after this set-up.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &SimpleRunnerApp::openGate));
    // The check gets 30 seconds. If it finds outdated packages, the hint waits one more second and
    // then shows for five. reminder_ holds that timer, and the value of ready_ when it fires
    // decides the language.
    packageManager_ = std::make_unique<PackageManagerCheck>(
        BrewService::instance(), timers_, std::chrono::seconds(30), [this] {
          reminder_ = timers_.start(std::chrono::seconds(1), [this] {
            clearSnackBars();
            // The splash page supports English only; the runner page the
            // active language.
            const auto texts = ready_ ? textsNow() : lookupSimpleRunnerText("en_US");
            showSnackBar(texts->brewUpgradeHint(), std::chrono::seconds(5), kAlarmRed);
          });
        });
  }

  ~SimpleRunnerApp() override {
    // The window is known only when attachWindow has run. The gate and the package check go before
    // the pages, because their callbacks reach into this object. The pages go before the tree is
    // unmounted, because they were built with a context from it.
    if (window_ != nullptr) KivScreenHost::detach(*window_);
    gate_.reset();
    packageManager_.reset();
    // get_children returns a list of its own, so removing widgets does not disturb the loop.
    for (auto* child : stack_.get_children()) stack_.remove(*child);
    pages_.clear();
    host_.root().unmount();
  }

  void openGate() { gate_->run(); }

  // The window shows this tree: its dialogs find the providers through it.
  void attachWindow(Gtk::Widget& window) {
    // position_ gets its value in start(), so the window can be attached only after that call.
    window_ = &window;
    KivScreenHost::attach(window, *position_);
  }

  void windowClosing() {
    if (gate_) gate_->onWindowClose();
  }

 private:
  std::shared_ptr<const SimpleRunnerText> textsNow() const {
    // The lookup throws for a language without runner texts, and Dutch is used instead: a locale
    // of "fr_FR" ends in the nl_NL texts.
    try {
      return lookupSimpleRunnerText(KivProvider<KivLocaleModel>::of(*position_).locale());
    } catch (const std::exception&) {
      return lookupSimpleRunnerText("nl_NL");
    }
  }

  void navigateTo() {
    const auto& routes = KivProvider<RunnerRoutes>::of(*position_);
    Gtk::Widget* page = routes.at("/runner")(*position_);
    stack_.add(*page, "/runner");
    // GtkStack switches only to a child that is itself visible, so the page must be shown before
    // it is selected.
    page->show_all();
    stack_.set_visible_child("/runner");
    // The splash page is replaced, not kept below.
    if (auto* splash = stack_.get_child_by_name("/empty")) stack_.remove(*splash);
  }

  // A reference, not a copy: the setup must live at least as long as the app.
  const SimpleRunnerSetup& setup_;
  KivScreenHost host_;
  std::unique_ptr<KivThemeModel> themes_;
  KivScreenStyle style_;
  // Declared after style_ and so destroyed before it, because the sheet's callback loads its CSS
  // into style_.
  std::unique_ptr<KivThemeStyleSheet> sheet_;
  Gtk::Stack stack_;
  std::vector<std::unique_ptr<Gtk::Widget>> pages_;
  KivBuildContext* position_ = nullptr;
  Gtk::Widget* window_ = nullptr;
  // Declared before the gate, the package check and the reminder, so that the timers they hold are
  // destroyed before the object that started them.
  KivGlibTimers timers_;
  std::unique_ptr<ShellReadyGate> gate_;
  std::unique_ptr<PackageManagerCheck> packageManager_;
  std::unique_ptr<KivTimer> reminder_;
  // Written by the gate's setReady hook, read by the package reminder.
  bool ready_ = false;
};

void prepareWindow(GtkWidget* view, const std::string& title) {
  GtkWidget* top = gtk_widget_get_toplevel(view);
  // A view that is not inside a window is left alone, without title or size.
  if (!GTK_IS_WINDOW(top)) return;
  GtkWindow* window = GTK_WINDOW(top);
  gtk_window_set_decorated(window, TRUE);
  // Fullscreen, maximised and minimised states are undone before the resize, so that 1280 by 720
  // is applied to a normal window.
  gtk_window_unfullscreen(window);
  gtk_window_unmaximize(window);
  gtk_window_deiconify(window);
  // The window cannot be made smaller than the view's minimum.
  gtk_widget_set_size_request(view, kWidth, kHeight);
  gtk_window_set_skip_taskbar_hint(window, FALSE);
  gtk_window_set_title(window, title.c_str());
  gtk_window_resize(window, kWidth, kHeight);
}

void installCrashHook(const SimpleRunnerSetup& setup) {
  // Static, because the hook's callback still uses it after this function has returned. It is
  // created with the first mail, so the mail settings are read from the environment at that moment
  // and not at start-up.
  static std::unique_ptr<MailOutbox> outbox;
  installRunnerCrashHook(
      setup.buildVersion,
      [](MailMessage mail) {
        if (!outbox) outbox = std::make_unique<MailOutbox>(MailSettings::fromEnvironment());
        outbox->send(std::move(mail), [](bool sent, const std::string& report) {
          debugPrinter()(sent ? report : "Message not sent: " + report);
        });
      },
      std::cerr);
}

}  // namespace

// Searches in list order, so the first of two equal names wins, and an unknown name throws. The
// result refers into routes and is valid only while that list does not change.
const RunnerRoutes::Builder& RunnerRoutes::at(const std::string& name) const {
  for (const auto& [route, builder] : routes) {
    if (route == name) return builder;
  }
  throw std::out_of_range("No route " + name + ".");
}

// The create functions read the setup through the pointer s when they run, not while this list is
// built. The caller must keep the setup alive and at the same address for as long as the entries
// are in use.
std::vector<std::pair<std::string, KivProviderEntry>> runnerProviders(
    const SimpleRunnerSetup& setup) {
  const SimpleRunnerSetup* s = &setup;
  std::vector<std::pair<std::string, KivProviderEntry>> providers;
  providers.push_back(
      entry<IApplication>("IApplication", [] { return std::make_shared<ApplicationImpl>(); }));
  providers.push_back(entry<FeedbackData>("FeedbackData", [s] { return copyOf(s->feedbackData); }));
  providers.push_back(
      entry<HeaderProvider>("HeaderProvider", [] { return std::make_shared<HeaderProvider>(); }));
  providers.push_back(
      entry<FooterProvider>("FooterProvider", [] { return std::make_shared<FooterProvider>(); }));
  providers.push_back(
      entry<QueueProvider>("QueueProvider", [] { return std::make_shared<QueueProvider>(); }));
  providers.push_back(
      entry<BusyProvider>("BusyProvider", [] { return std::make_shared<BusyProvider>(); }));
  providers.push_back(
      entry<SqlApplicationPorts>("SqlApplicationPorts", [s] { return copyOf(s->sqlPort); }));
  providers.push_back(entry<std::vector<LocalService>>(
      "List<LocalService>", [s] { return copyOf(s->requiredServices); }));
  providers.push_back(
      entry<HeaderWidgetsBuilder>("HeaderWidgetsBuilder", [s] { return copyOf(s->headerParts); }));
  providers.push_back(
      entry<FooterWidgetsBuilder>("FooterWidgetsBuilder", [s] { return copyOf(s->footerParts); }));
  providers.push_back(entry<MyFormIsValidProvider>(
      "MyFormIsValidProvider", [] { return std::make_shared<MyFormIsValidProvider>(); }));
  providers.push_back(entry<CanForwardToProvider>(
      "CanForwardToProvider", [] { return std::make_shared<CanForwardToProvider>(); }));
  // The setup brings this entry ready-made, so it is taken over now and not created later through
  // s.
  providers.emplace_back("FormParameters", setup.formParametersProvider);
  providers.push_back(entry<KivLocaleModel>(
      "KivLocaleModel", [] { return std::make_shared<KivLocaleModel>(); },
      [](KivLocaleModel& model) {
        // The toolkit's own dialogs and menus speak the chosen language too.
        model.addListener([&model] { ui_engine::useToolkitLanguage(model.language()); });
        // Not awaited: it runs once the tree (and its navigator) is in place.
        KivTaskQueue::current().post([&model] {
          // The toolkit language is set again right after this call, so that it does not depend on
          // the listener being told of a change.
          model.initLocale();
          ui_engine::useToolkitLanguage(model.language());
        });
      }));
  providers.push_back(entry<KivScaffoldModel>("KivScaffoldModel",
                                              [] { return std::make_shared<KivScaffoldModel>(); }));
  providers.push_back(entry<KivDarkModeModel>(
      "KivDarkModeModel", [] { return std::make_shared<KivDarkModeModel>(KivThemeMode::light); },
      [](KivDarkModeModel& model) {
        // The model starts in light mode. A failure while loading is logged and goes no further,
        // so a bad stored preference does not stop the start-up.
        try {
          model.load();
        } catch (const std::exception& error) {
          Logger::get("KivDarkModeModel").severe(error.what());
        }
      }));
  providers.push_back(
      entry<KivThemeModel>("KivThemeModel", [] { return std::make_shared<KivThemeModel>(); }));
  // The only entry call here that switches dispose off.
  providers.push_back(entry<KivBuildVersion>(
      "KivBuildVersion", [s] { return copyOf(s->buildVersion); }, {}, false));
  providers.push_back(
      entry<KivEventBus>("KivEventBus", [] { return std::make_shared<KivEventBus>(); }));
  providers.push_back(entry<Worker>("Worker", [s] { return copyOf(s->worker); }));
  providers.push_back(entry<RunnerRoutes>("RunnerRoutes", [s] {
    auto routes = std::make_shared<RunnerRoutes>();
    // Both routes return managed widgets, which the container they are added to will own. The form
    // parameters are dereferenced when the page is built, so they must be set by then.
    routes->routes.emplace_back("/runner", [s](KivBuildContext& position) -> Gtk::Widget* {
      return Gtk::make_managed<SimpleRunnerPage>(position, s->title, s->form, *s->formParameters);
    });
    routes->routes.emplace_back("/empty", [s](KivBuildContext& position) -> Gtk::Widget* {
      return Gtk::make_managed<EmptyPage>(position, s->title);
    });
    return routes;
  }));
  return providers;
}

// The default lookup, used when the setup has no resolveService of its own. The SQL service is
// answered here, the others by LocalServices.
AbstractService& runnerServiceOf(LocalService service) {
  if (service == LocalService::sqlQuery) return SqlQueryService::instance();
  return LocalServices::serviceOf(service);
}

void simpleRunner(UiEngineView* view, SimpleRunnerSetup setup) {
  // Registers gtkmm's wrapper types, which Glib::wrap and the gtkmm widgets below need when GTK
  // was started from C code.
  Gtk::Main::init_gtkmm_internals();
  static std::unique_ptr<SimpleRunnerSetup> kept;
  // Kept in a static because the app, the providers and the routes go on using the setup after
  // this function returns.
  kept = std::make_unique<SimpleRunnerSetup>(std::move(setup));
  const SimpleRunnerSetup& s = *kept;
  // Comes before the other set-up steps, so that the hook is already in place while they run.
  installCrashHook(s);
  colorsInit();
  initRunnerLogging();
  initRunnerLicence(s.buildVersion);
  registerKivIconLicences();
  KivPreferences::registerStore(
      std::make_shared<KivPreferencesStore>(KivPreferencesStore::defaultFile()));
  prepareWindow(GTK_WIDGET(view), s.title);

  Gtk::Widget* root = nullptr;
  try {
    // Checked before the app is created: when a service is missing, control goes to the catch
    // below and no provider tree is built.
    LocalServices::require(s.requiredServices,
                           s.resolveService ? s.resolveService : runnerServiceOf);
    auto* app = Gtk::make_managed<SimpleRunnerApp>(s);
    app->start();
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (GTK_IS_WINDOW(top)) {
      app->attachWindow(*Glib::wrap(top));
      // The swapped form passes the app as the handler's first argument. Returning FALSE lets GTK
      // go on closing the window once the gate has been told.
      g_signal_connect_swapped(top, "delete-event", G_CALLBACK(+[](SimpleRunnerApp* shell) {
                                 shell->windowClosing();
                                 return FALSE;
                               }),
                               app);
    }
    // A wrapper may put its own widget around the app; without one the app itself is the root.
    root = s.wrapper.builder ? s.wrapper.builder(app) : app;
  } catch (const LocalServiceNotPresentException& missing) {
    // No provider exists: the failure screen shows in the toolkit's own
    // theme of the desktop's light or dark mode.
    static KivScreenStyle style;
    // The style is static because the failure screen stays up after this function has returned.
    // The theme follows the desktop's mode once, at this point.
    style.load(kivThemeCss(KivThemeData::standard(kivSystemPrefersDark() ? KivBrightness::dark
                                                                         : KivBrightness::light)));
    auto* page = Gtk::make_managed<Gtk::EventBox>();
    auto paint = Gtk::CssProvider::create();
    paint->load_from_data("* { background-color: @kiv_background; }");
    // A provider added to one style context applies to that widget and not to its children, so the
    // "*" rule paints just the event box.
    page->get_style_context()->add_provider(paint, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    page->add(*Gtk::make_managed<KivFailedApplication>(s.title, missing.message()));
    root = page;
  }
  root->show_all();
  // The window's content is the application's screen, named by its title.
  for (GtkWidget* part : {GTK_WIDGET(view), GTK_WIDGET(root->gobj())}) {
    atk_object_set_name(gtk_widget_get_accessible(part), s.title.c_str());
  }
  // Both the app and the failure screen are handed over here, after they are complete and named.
  ui_engine_view_set_root_widget(view, GTK_WIDGET(root->gobj()));
}
