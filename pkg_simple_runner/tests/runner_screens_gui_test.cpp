#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "feedback_overlay/feedback_overlay.h"
#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/test_output.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/runner_screens.h"
#include "pkg_simple_runner/simple_runner.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_screen_style.h"

namespace {

using ferrowin_test::pumpUntil;

class JobForm : public FormParametersProvider {
 public:
  bool doValidate() override { return true; }
};

TEST(HeaderIconSeed, TheTitlesLeadingPartColoursTheBadge) {
  const std::pair<const char*, const char*> cases[] = {
      {"Pellmoor", "Pellmoor"},
      {"Pellmoor - Stacks", "Pellmoor"},
      {"Pell moor - Stacks", "Pell moor"},
      {"Pell moor", "Pell"},
      {"", ""},
  };
  for (const auto& [title, seed] : cases) EXPECT_EQ(headerIconSeed(title), seed) << title;
  ferrowin_test::initGtk();
  EXPECT_EQ(HeaderIcon("Pellmoor - Stacks").fill().argb, ColorExtension::fromText("Pellmoor").argb);
}

// The runner page in a window of its own, under the runner's providers.
// GTK is up before any part of the fixture is made.
struct GtkStarted {
  GtkStarted() { ferrowin_test::initGtk(); }
};

struct RunnerPage : ::testing::Test {
  RunnerPage()
      : preferences(std::filesystem::temp_directory_path() /
                    ("runner_page_" + std::to_string(::getpid())) / "preferences.json") {
    KivPreferences::registerStore(std::make_shared<KivPreferencesStore>(preferences));
    setup.title = "Pellmoor";
    setup.formParameters = form;
    setup.formParametersProvider = formParametersProviderOf(form);
    setup.worker.workerCallback = [](std::shared_ptr<WorkerParameters>) {};
    setup.worker.workerParametersCallback = [](KivBuildContext*, FormParametersProvider&,
                                               const WorkerParameters& runner) {
      return std::make_shared<WorkerParameters>(runner.sendPort, runner.text);
    };
    setup.form = [](KivBuildContext&) { return Gtk::make_managed<Gtk::Label>("the form"); };
    host = std::make_unique<KivScreenHost>(notices);
    std::vector<KivProviderEntry> entries;
    for (auto& [name, provider] : runnerProviders(setup)) entries.push_back(provider);
    position = &KivMultiProvider::place(host->root(), entries);
    KivScreenHost::attach(notices, *position);
    page = Gtk::make_managed<SimpleRunnerPage>(*position, setup.title, setup.form, *form);
    notices.add(*page);
    window = std::make_unique<ferrowin_test::TestWindow>(notices, 1280, 720);
  }
  ~RunnerPage() override {
    window.reset();
    notices.remove();
    host->root().unmount();
    KivPreferences::registerStore(nullptr);
    std::filesystem::remove_all(preferences.parent_path());
  }
  template <class T>
  T& provided() {
    return KivProvider<T>::of(*position);
  }

  GtkStarted started;
  std::filesystem::path preferences;
  std::shared_ptr<JobForm> form = std::make_shared<JobForm>();
  SimpleRunnerSetup setup;
  RunnerNotices notices;
  std::unique_ptr<KivScreenHost> host;
  KivBuildContext* position = nullptr;
  SimpleRunnerPage* page = nullptr;
  std::unique_ptr<ferrowin_test::TestWindow> window;
};

TEST_F(RunnerPage, StartFollowsTheFormAndBusyHidesItBehindTheProgressBox) {
  auto& runner = page->runner();
  auto& start = runner.startButton();
  ASSERT_TRUE(start.get_visible());
  EXPECT_FALSE(start.button().get_sensitive() && start.get_sensitive() &&
               start.get_opacity() == 1.0)
      << "Start is usable while the form is invalid";
  EXPECT_FALSE(runner.abortButton().get_visible());

  provided<MyFormIsValidProvider>().setIsValid(true);
  ASSERT_TRUE(pumpUntil([&] { return start.get_opacity() == 1.0; }));
  // The caption follows the language at once.
  for (const auto& [locale, caption] :
       {std::pair{"en_US", "Start processing"}, std::pair{"nl_NL", "Start verwerking"}}) {
    provided<KivLocaleModel>().setLocale(locale);
    EXPECT_TRUE(pumpUntil([&] { return ferrowin_test::accessibleName(start.button()) == caption; }))
        << caption;
  }

  // The form itself sets busy (while it reads a spreadsheet).
  provided<BusyProvider>().setBusy(true);
  ASSERT_TRUE(pumpUntil([&] { return !start.get_visible(); }));
  ASSERT_TRUE(pumpUntil([&] { return page->progress().get_visible(); }));
  provided<KivEventBus>().fire(ProgressEvent{1, 4, false});
  ASSERT_TRUE(pumpUntil([&] { return page->progress().primaryCounter().get_visible(); }));
  EXPECT_EQ(page->progress().primaryCounter().get_text(), "1 / 4");
  EXPECT_DOUBLE_EQ(page->progress().primaryBar().get_fraction(), 0.25);
  EXPECT_FALSE(page->progress().secondaryBar().get_visible());

  provided<BusyProvider>().setBusy(false);
  ASSERT_TRUE(pumpUntil([&] { return start.get_visible(); }));
  EXPECT_FALSE(page->progress().get_visible());
}

TEST_F(RunnerPage, AReadyEventShowsTheNoticeAndAnExceptionTheToast) {
  provided<KivEventBus>().fire(BusyEvent{});
  provided<KivEventBus>().fire(ReadyEvent{});
  ASSERT_TRUE(pumpUntil([&] { return !notices.snackBarTexts().empty(); }));
  const auto texts = notices.snackBarTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0] == "Ready..." || texts[0] == "Klaar...") << texts[0];

  provided<KivEventBus>().fire(
      ExceptionEvent{WorkerException(std::make_exception_ptr(std::runtime_error("Sheet broke")))});
  ASSERT_TRUE(pumpUntil([&] { return !notices.toastText().empty(); }));
  EXPECT_EQ(notices.toastText(), "Sheet broke");
  // It fades in from 0.2 while it slides up into place.
  EXPECT_LT(notices.toast().get_opacity(), 0.9);
  EXPECT_GT(notices.toast().get_margin_top(), 0);
  ASSERT_TRUE(pumpUntil([&] { return notices.toast().get_opacity() == 1.0; }));
  EXPECT_TRUE(pumpUntil([&] { return notices.toast().get_margin_top() == 0; }));
}

// The control of the open feedback overlay with the accessible name.
Gtk::Widget* overlayControl(FeedbackButton& button, const std::string& name) {
  std::function<Gtk::Widget*(Gtk::Widget&)> search = [&](Gtk::Widget& widget) -> Gtk::Widget* {
    if (ferrowin_test::accessibleName(widget) == name) return &widget;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (auto* child : container->get_children()) {
        if (auto* found = search(*child)) return found;
      }
    }
    return nullptr;
  };
  return search(*Glib::wrap(GTK_WIDGET(button.overlay()->window())));
}

TEST_F(RunnerPage, FeedbackThatCannotBeMailedShowsTheReason) {
  // No mail server listens on this machine's port 25.
  ::setenv("KIV_SMTP_HOST", "127.0.0.1", 1);
  auto& button = page->feedbackButton();
  EXPECT_EQ(ferrowin_test::accessibleName(button.button()), "Feedback");
  button.button().clicked();
  ASSERT_NE(button.overlay(), nullptr);
  GtkWidget* overlay = GTK_WIDGET(button.overlay()->window());
  ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(overlay); }));
  // The screenshot is of the whole window at three device pixels per pixel.
  EXPECT_EQ(cairo_image_surface_get_width(button.overlay()->screenshot()),
            3 * window->window().get_allocated_width());
  EXPECT_EQ(cairo_image_surface_get_height(button.overlay()->screenshot()),
            3 * window->window().get_allocated_height());
  auto* comment = dynamic_cast<Gtk::TextView*>(overlayControl(button, "Comment"));
  Gtk::Widget* send = overlayControl(button, "Send");
  ASSERT_NE(comment, nullptr);
  ASSERT_NE(send, nullptr);
  comment->get_buffer()->set_text("The second list\nis missing");
  ferrowin_test::click(*send);
  EXPECT_TRUE(pumpUntil([&] { return button.overlay() == nullptr; }));
  ASSERT_TRUE(
      pumpUntil([&] { return !notices.snackBarTexts().empty(); }, std::chrono::seconds(15)));
  const std::string shown = notices.snackBarTexts().front();
  EXPECT_NE(shown, "Thank you for your feedback!");
  EXPECT_FALSE(shown.empty());
  ::unsetenv("KIV_SMTP_HOST");
}

// The mean brightness (0..255) of an image's pixels.
double brightness(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
  double sum = 0;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      const unsigned char* p = image->get_data() + y * image->get_stride() + x * 4;
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  }
  return sum / (image->get_width() * image->get_height());
}

TEST_F(RunnerPage, TheFeedbackOverlayTakesTheLightAndTheDarkLook) {
  KivScreenStyle style;
  KivThemeStyleSheet sheet(
      provided<KivThemeModel>(), provided<KivDarkModeModel>(), [] { return false; },
      [&](const std::string& css) { style.load(css); });
  const std::filesystem::path shots = ferrowin_test::testOutputFile("");
  double light = 0;
  for (const char* mode : {"light", "dark"}) {
    if (std::string(mode) == "dark") {
      provided<KivDarkModeModel>().toggleMode();
      ferrowin_test::pump(std::chrono::milliseconds(200));
    }
    auto& button = page->feedbackButton();
    button.button().clicked();
    ASSERT_NE(button.overlay(), nullptr);
    GtkWidget* overlay = GTK_WIDGET(button.overlay()->window());
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(overlay); }));
    ferrowin_test::pump(std::chrono::milliseconds(200));
    const auto shot = ferrowin_test::snapshot(*Glib::wrap(overlay));
    shot->write_to_png((shots / ("feedback-overlay-" + std::string(mode) + ".png")).string());
    if (std::string(mode) == "light") {
      light = brightness(shot);
    } else {
      EXPECT_LT(brightness(shot), light - 60) << "see " << shots;
    }
    ferrowin_test::click(*overlayControl(button, "Cancel"));
    EXPECT_EQ(button.overlay(), nullptr);
    EXPECT_TRUE(notices.snackBarTexts().empty()) << "a cancelled feedback sends nothing";
  }
}

}  // namespace
