/*
 * Runs the runner page in a GTK window under the full list of providers and checks what a user
 * meets: the start button, progress box, log, notices, keyboard order, feedback overlay and
 * accessible names. The RunnerPage fixture builds the setup, places the providers and shows the
 * page. The tests then change providers, fire events or click, and wait with pumpUntil, since
 * widgets follow in later turns of the main loop. Tests that start a run put its work in `job`,
 * which the worker callback calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "feedback_overlay/feedback_overlay.h"
#include "ferrowin_test/accessible_tree.h"
#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/test_output.h"
#include "pkg_core/number_text.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_dark_mode/kiv_theme_style_sheet.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/runner_screens.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_simple_runner/simple_runner.h"
#include "pkg_simple_runner/worker_port.h"
#include "pkg_state_management/kiv_frame_scheduler.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_footer.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/kiv_screen_style.h"

namespace {

using ferrowin_test::pumpUntil;

class JobForm : public FormParametersProvider {
 public:
  bool doValidate() override { return true; }
};

TEST(HeaderIconSeed, TheTitlesLeadingPartColoursTheBadge) {
  // In these cases " - " ends the seed where the title has it, which keeps "Pell moor" whole.
  // Without it the first word is taken, and an empty title gives an empty seed.
  const std::pair<const char*, const char*> cases[] = {
      {"Pellmoor", "Pellmoor"},
      {"Pellmoor - Stacks", "Pellmoor"},
      {"Pell moor - Stacks", "Pell moor"},
      {"Pell moor", "Pell"},
      {"", ""},
  };
  for (const auto& [title, seed] : cases) EXPECT_EQ(headerIconSeed(title), seed) << title;
  ferrowin_test::initGtk();
  // The icon gets the full title and the expected colour only the seed, so this also shows that
  // the icon shortens the title itself.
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
    setup.worker.workerCallback = [this](std::shared_ptr<WorkerParameters> parameters) {
      // `job` is read when a run starts and not here, so a test can set it after the fixture is
      // built. Without one the callback returns at once.
      if (job) job(*parameters);
    };
    setup.worker.workerParametersCallback = [](KivBuildContext*, FormParametersProvider&,
                                               const WorkerParameters& runner) {
      // Takes over the send port and the text the runner supplies, so what `job` sends goes out
      // through the runner's own port.
      return std::make_shared<WorkerParameters>(runner.sendPort, runner.text);
    };
    setup.form = [](KivBuildContext&) { return Gtk::make_managed<Gtk::Label>("the form"); };
    // Comes before the providers, because they are placed below the root context that the host
    // gives.
    host = std::make_unique<KivScreenHost>(notices);
    std::vector<KivProviderEntry> entries;
    for (auto& [name, provider] : runnerProviders(setup)) entries.push_back(provider);
    // The innermost context, from which `provided` looks values up by their type.
    position = &KivMultiProvider::place(host->root(), entries);
    KivScreenHost::attach(notices, *position);
    // A managed widget belongs to the container it is added to, hence the plain pointer in the
    // fixture.
    page = Gtk::make_managed<SimpleRunnerPage>(*position, setup.title, setup.form, *form);
    notices.add(*page);
    window = std::make_unique<ferrowin_test::TestWindow>(notices, 1280, 720);
  }
  ~RunnerPage() override {
    // The order matters. The window goes first, then the page leaves the notices, and only then is
    // the tree unmounted, since the page was built on a position in that tree. The preferences
    // store and its directory go last, when the providers are gone.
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

  // Must stay the first member: members are made in the order of their declaration, and `notices`
  // is a widget that needs GTK to be initialised.
  GtkStarted started;
  // What a run does on the worker thread.
  std::function<void(WorkerParameters&)> job;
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
  // Start is usable only when the inner button and its wrapper are both sensitive and it is fully
  // opaque. One of the three missing is enough, so the test does not fix how the button is
  // blocked.
  EXPECT_FALSE(start.button().get_sensitive() && start.get_sensitive() &&
               start.get_opacity() == 1.0)
      << "Start is usable while the form is invalid";
  EXPECT_FALSE(runner.abortButton().get_visible());

  provided<MyFormIsValidProvider>().setIsValid(true);
  ASSERT_TRUE(pumpUntil([&] { return start.get_opacity() == 1.0; }));
  // The caption follows the language at once.
  for (const auto& [locale, caption] :
       {std::pair{"en_US", "Start processing"}, std::pair{"nl_NL", "Start verwerking"}}) {
    // The two captions differ, so the second pass has to change a caption that is already shown.
    provided<KivLocaleModel>().setLocale(locale);
    EXPECT_TRUE(pumpUntil([&] { return ferrowin_test::accessibleName(start.button()) == caption; }))
        << caption;
  }

  // The form itself sets busy (while it reads a spreadsheet).
  provided<BusyProvider>().setBusy(true);
  ASSERT_TRUE(pumpUntil([&] { return !start.get_visible(); }));
  ASSERT_TRUE(pumpUntil([&] { return page->progress().get_visible(); }));
  // 1 of 4 gives the counter "1 / 4" and a bar at 0.25. The false marks the primary pair, so the
  // secondary bar stays hidden.
  provided<KivEventBus>().fire(ProgressEvent{1, 4, false});
  ASSERT_TRUE(pumpUntil([&] { return page->progress().primaryCounter().get_visible(); }));
  EXPECT_EQ(page->progress().primaryCounter().get_text(), "1 / 4");
  EXPECT_DOUBLE_EQ(page->progress().primaryBar().get_fraction(), 0.25);
  EXPECT_FALSE(page->progress().secondaryBar().get_visible());

  provided<BusyProvider>().setBusy(false);
  ASSERT_TRUE(pumpUntil([&] { return start.get_visible(); }));
  EXPECT_FALSE(page->progress().get_visible());
}

TEST_F(RunnerPage, TabGoesThroughTheAppBarTheRunnerAndTheFooterInReadingOrder) {
  // The names compared below are English, so the language is fixed first.
  provided<KivLocaleModel>().setLocale("en_US");
  provided<MyFormIsValidProvider>().setIsValid(true);
  auto& start = page->runner().startButton();
  ASSERT_TRUE(pumpUntil([&] { return start.button().is_sensitive(); }));
  // Real key presses go to the window that has the focus, so the test window must take it before
  // the first Tab.
  ferrowin_test::real_input::focusWindowOf(GTK_WIDGET(page->gobj()));
  const auto focusName = [&] {
    Gtk::Widget* focus = window->window().get_focus();
    return focus != nullptr ? ferrowin_test::accessibleName(*focus) : std::string();
  };
  std::vector<std::string> stops;
  // Ends when the focus is back at the first stop; 30 is the limit for a round that does not
  // close.
  for (int tab = 0; tab < 30; ++tab) {
    ferrowin_test::real_input::key(GDK_KEY_Tab);
    if (!stops.empty() && focusName() == stops.front()) break;
    // A stop without a focused widget or a name is kept as an empty string, so it still takes up a
    // place in the order.
    stops.push_back(focusName());
  }
  const auto place = [&](const std::string& name) {
    // Gives the index of the first stop with this name, or stops.size() when there is none, which
    // the loop below reports as not reached.
    return std::find(stops.begin(), stops.end(), name) - stops.begin();
  };
  for (const std::string name : {"dark mode", "Start processing", "About Pellmoor", "Feedback"}) {
    EXPECT_LT(place(name), static_cast<long>(stops.size())) << name << " is not reached";
  }
  EXPECT_LT(place("dark mode"), place("Start processing"));
  EXPECT_LT(place("Start processing"), place("About Pellmoor")) << "the footer comes last";
  EXPECT_LT(place("About Pellmoor"), place("Feedback"));
  // Shift+Tab goes back the same way.
  window->window().set_focus(start.button());
  ferrowin_test::real_input::key(GDK_KEY_Tab);
  // One Tab from Start must land on the stop that followed it in the round above. `at` throws when
  // the round has no such stop.
  EXPECT_EQ(focusName(), stops.at(place("Start processing") + 1));
  ferrowin_test::real_input::key(GDK_KEY_Tab, {GDK_KEY_Shift_L});
  EXPECT_EQ(focusName(), "Start processing");
}

// The first part of type T below `widget`, or null.
template <class T>
T* partOf(Gtk::Widget& widget) {
  // Depth first, with the widget itself tested before its children, so the result is the first
  // match in the order of get_children.
  if (auto* part = dynamic_cast<T*>(&widget)) return part;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (T* part = partOf<T>(*child)) return part;
    }
  }
  return nullptr;
}

TEST_F(RunnerPage, TheFootersLogoOpensTheAboutDialogOnAClick) {
  auto* about = partOf<KivAbout>(*page);
  ASSERT_NE(about, nullptr);
  ferrowin_test::click(*about);
  EXPECT_TRUE(pumpUntil([&] { return about->dialog() != nullptr; }));
}

TEST_F(RunnerPage, AReadyEventShowsTheNoticeAndAnExceptionTheToast) {
  provided<KivEventBus>().fire(BusyEvent{});
  provided<KivEventBus>().fire(ReadyEvent{});
  ASSERT_TRUE(pumpUntil([&] { return !notices.snackBarTexts().empty(); }));
  const auto texts = notices.snackBarTexts();
  ASSERT_EQ(texts.size(), 1u);
  // Both languages are accepted, since this test sets no locale.
  EXPECT_TRUE(texts[0] == "Ready..." || texts[0] == "Klaar...") << texts[0];

  // The exception is wrapped twice on its way, yet the toast must show just its what() text.
  provided<KivEventBus>().fire(
      ExceptionEvent{WorkerException(std::make_exception_ptr(std::runtime_error("Sheet broke")))});
  ASSERT_TRUE(pumpUntil([&] { return !notices.toastText().empty(); }));
  EXPECT_EQ(notices.toastText(), "Sheet broke");
  // It fades in from 0.2 while it slides up into place.
  EXPECT_LT(notices.toast().get_opacity(), 0.9);
  // Read before the loop is pumped again, so that the toast is caught on its way; the two waits
  // below check that it arrives.
  EXPECT_GT(notices.toast().get_margin_top(), 0);
  ASSERT_TRUE(pumpUntil([&] { return notices.toast().get_opacity() == 1.0; }));
  EXPECT_TRUE(pumpUntil([&] { return notices.toast().get_margin_top() == 0; }));
}

// The text of the log's line that holds `text`, counted from the end (0: the
// last), or -1.
int lineFromEnd(Gtk::TextView& log, const std::string& text) {
  auto buffer = log.get_buffer();
  // Searches from the end, so of several matching lines the latest counts. In a buffer of 301
  // lines a match at index 299 gives 301 - 1 - 299 = 1.
  for (int line = buffer->get_line_count() - 1; line >= 0; --line) {
    auto start = buffer->get_iter_at_line(line);
    auto end = start;
    // On an empty line this runs on to the end of the next line. That line has already been
    // searched without a match, so the result stays right.
    end.forward_to_line_end();
    if (buffer->get_text(start, end).find(text) != Glib::ustring::npos) {
      return buffer->get_line_count() - 1 - line;
    }
  }
  return -1;
}

// Whether the log's line `fromEnd` lines before its last lies wholly in sight.
bool inSight(Gtk::TextView& log, int fromEnd) {
  Gdk::Rectangle visible;
  // The visible rectangle and the line's range below are both in buffer coordinates, so they can
  // be compared without a conversion.
  log.get_visible_rect(visible);
  auto buffer = log.get_buffer();
  int y = 0;
  int height = 0;
  // `fromEnd` counts as lineFromEnd does, with 0 for the last line. Its -1 for "not found" must
  // not be passed on, as it would name a line past the end.
  log.get_line_yrange(buffer->get_iter_at_line(buffer->get_line_count() - 1 - fromEnd), y, height);
  // A line of height 0 counts as out of sight. With 4800 to 5400 visible, a line at 5380 of height
  // 20 just fits, and one at 5381 does not.
  return height > 0 && y >= visible.get_y() && y + height <= visible.get_y() + visible.get_height();
}

TEST_F(RunnerPage, WhenARunEndsItsVerdictAndReadyLineAreInSight) {
  job = [](WorkerParameters& run) {
    // 300 lines are far more than the window can hold, so the last ones are in sight only if the
    // log has scrolled to them.
    for (int shop = 1; shop <= 300; ++shop) run.sendPort.send("Winkel " + intToText(shop));
    SendPortExtension::sendError(run.sendPort, "Winkel 14 heeft geen adres");
  };
  provided<KivLocaleModel>().setLocale("en_US");
  provided<MyFormIsValidProvider>().setIsValid(true);
  auto& start = page->runner().startButton();
  ASSERT_TRUE(pumpUntil([&] { return start.get_visible() && start.get_opacity() == 1.0; }));
  ferrowin_test::click(start.button());
  auto& log = page->runner().logViewer().text();
  ASSERT_TRUE(pumpUntil(
      [&] {
        // Both conditions are needed: the page is also not busy before the run begins, and the
        // verdict must be the very last line.
        return !provided<BusyProvider>().busy() && lineFromEnd(log, "Completed with errors") == 0;
      },
      std::chrono::seconds(20)));
  // The log scrolls once the last lines have come.
  ferrowin_test::pump(std::chrono::milliseconds(500));
  // Written before the checks, so that the picture is there when one of them fails.
  ferrowin_test::snapshot(window->window())
      ->write_to_png(ferrowin_test::testOutputFile("run-ended.png").string());
  EXPECT_GT(log.get_buffer()->get_line_count(), 300) << "not every line is shown after the run";
  EXPECT_TRUE(inSight(log, 0)) << "the verdict is out of sight";
  const int ready = lineFromEnd(log, "Ready (");
  // Greater than 0 says two things: the ready line exists, as -1 would mean it does not, and it
  // stands above the verdict at 0.
  ASSERT_GT(ready, 0);
  EXPECT_TRUE(inSight(log, ready)) << "the ready line is out of sight";
}

TEST_F(RunnerPage, ARunOverBeforeThePageIsRedrawnStillEndsWithItsLastLinesInSight) {
  // The store comes from a static call and not from the fixture, so it is cleared below before
  // lines are added and counted.
  auto& store = WorkerRunnerModel::store();
  // Start, lines and end within one turn of the main loop.
  provided<BusyProvider>().setBusy(true);
  store.actions.clear.call();
  for (int shop = 1; shop <= 300; ++shop)
    store.actions.add.call(KivLogInfo(ErrorSeverity::info, "Winkel " + intToText(shop)));
  // The test plays the run itself, without a worker. Busy ends before the verdict is added, so the
  // last line comes when the run already counts as over.
  provided<BusyProvider>().setBusy(false);
  store.actions.add.call(KivLogInfo(ErrorSeverity::error, "Completed with errors", true));
  auto& log = page->runner().logViewer().text();
  ASSERT_TRUE(pumpUntil([&] { return lineFromEnd(log, "Completed with errors") == 0; }));
  ferrowin_test::pump(std::chrono::milliseconds(500));
  // 300 lines and the verdict, with no empty line after it.
  EXPECT_EQ(log.get_buffer()->get_line_count(), 301);
  EXPECT_TRUE(inSight(log, 0)) << "the verdict is out of sight";
}

// The control of the open feedback overlay with the accessible name.
Gtk::Widget* overlayControl(FeedbackButton& button, const std::string& name) {
  // A std::function, so that the lambda can call itself for the children.
  std::function<Gtk::Widget*(Gtk::Widget&)> search = [&](Gtk::Widget& widget) -> Gtk::Widget* {
    if (ferrowin_test::accessibleName(widget) == name) return &widget;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (auto* child : container->get_children()) {
        if (auto* found = search(*child)) return found;
      }
    }
    return nullptr;
  };
  // The overlay must be open, since its window is taken without a test for null.
  return search(*Glib::wrap(GTK_WIDGET(button.overlay()->window())));
}

TEST_F(RunnerPage, FeedbackThatCannotBeMailedShowsTheReason) {
  // No mail server listens on this machine's port 25.
  ::setenv("KIV_SMTP_HOST", "127.0.0.1", 1);
  auto& button = page->feedbackButton();
  EXPECT_EQ(ferrowin_test::accessibleName(button.button()), "Feedback");
  ferrowin_test::click(button.button());
  ASSERT_TRUE(pumpUntil([&] { return button.overlay() != nullptr; }));
  GtkWidget* overlay = GTK_WIDGET(button.overlay()->window());
  // The overlay object can be there before its window is on screen, so the mapping is waited for
  // separately.
  ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(overlay); }));
  // The screenshot is of the whole window at three device pixels per pixel.
  EXPECT_EQ(cairo_image_surface_get_width(button.overlay()->screenshot()),
            3 * window->window().get_allocated_width());
  // A window 720 pixels high gives a surface of 3 * 720 = 2160 rows.
  EXPECT_EQ(cairo_image_surface_get_height(button.overlay()->screenshot()),
            3 * window->window().get_allocated_height());
  // overlayControl gives null when no control has the name, and dynamic_cast passes null on, so
  // the check below covers a missing control and one of the wrong type alike.
  auto* comment = dynamic_cast<Gtk::TextView*>(overlayControl(button, "Opmerking"));
  Gtk::Widget* send = overlayControl(button, "Versturen");
  ASSERT_NE(comment, nullptr);
  ASSERT_NE(send, nullptr);
  comment->get_buffer()->set_text("The second list\nis missing");
  ferrowin_test::click(*send);
  // The overlay closes on sending, while the outcome comes later as a snack bar; the longer wait
  // below leaves time for the attempt to fail.
  EXPECT_TRUE(pumpUntil([&] { return button.overlay() == nullptr; }));
  ASSERT_TRUE(
      pumpUntil([&] { return !notices.snackBarTexts().empty(); }, std::chrono::seconds(15)));
  const std::string shown = notices.snackBarTexts().front();
  // The wording of the reason is left open: it must not be empty and must not be the thanks for a
  // mail that was sent.
  EXPECT_NE(shown, "Thank you for your feedback!");
  EXPECT_FALSE(shown.empty());
  ::unsetenv("KIV_SMTP_HOST");
}

// The mean brightness (0..255) of an image's pixels.
double brightness(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
  double sum = 0;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      // Takes four bytes for a pixel. Rows start get_stride() bytes apart, which can be more than
      // four times the width.
      const unsigned char* p = image->get_data() + y * image->get_stride() + x * 4;
      // The plain mean of the first three bytes, so their order does not matter; the fourth is
      // left out. Bytes of 0, 128 and 255 add about 127.7.
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  }
  // The image must have at least one pixel, since the sum is divided by their number.
  return sum / (image->get_width() * image->get_height());
}

TEST_F(RunnerPage, TheFeedbackOverlayTakesTheLightAndTheDarkLook) {
  // Declared before the sheet, whose callback refers to it, so that it also outlives the sheet.
  KivScreenStyle style;
  KivThemeStyleSheet sheet(
      provided<KivThemeModel>(), provided<KivDarkModeModel>(), [] { return false; },
      [&](const std::string& css) { style.load(css); });
  const std::filesystem::path shots = ferrowin_test::testOutputFile("");
  double light = 0;
  // Light has to come first, because the dark pass compares its picture with the brightness kept
  // from the light one.
  for (const char* mode : {"light", "dark"}) {
    if (std::string(mode) == "dark") {
      // No mode is set for the first pass, so the test relies on a light look at the start and on
      // one toggle leading to the dark one.
      provided<KivDarkModeModel>().toggleMode();
      ferrowin_test::pump(std::chrono::milliseconds(200));
    }
    auto& button = page->feedbackButton();
    ferrowin_test::click(button.button());
    ASSERT_TRUE(pumpUntil([&] { return button.overlay() != nullptr; }));
    GtkWidget* overlay = GTK_WIDGET(button.overlay()->window());
    ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(overlay); }));
    ferrowin_test::pump(std::chrono::milliseconds(200));
    const auto shot = ferrowin_test::snapshot(*Glib::wrap(overlay));
    shot->write_to_png((shots / ("feedback-overlay-" + std::string(mode) + ".png")).string());
    if (std::string(mode) == "light") {
      light = brightness(shot);
    } else {
      // The margin is 60 on the scale of 0 to 255: after a light picture with a mean of 200, the
      // dark one must stay below 140.
      EXPECT_LT(brightness(shot), light - 60) << "see " << shots;
    }
    ferrowin_test::click(*overlayControl(button, "Annuleren"));
    // Checked without a further wait, so the overlay must be gone when the click returns. The next
    // pass needs this null to recognise a new overlay.
    EXPECT_EQ(button.overlay(), nullptr);
    EXPECT_TRUE(notices.snackBarTexts().empty()) << "a cancelled feedback sends nothing";
  }
}

// The place of `widget` in the coordinates of `top`.
Gdk::Rectangle placeIn(Gtk::Widget& widget, Gtk::Widget& top) {
  int x = 0;
  int y = 0;
  // Maps the widget's own corner (0, 0) into `top`. If a widget is not realised or the two share
  // no ancestor, the call fails and x and y stay 0.
  widget.translate_coordinates(top, 0, 0, x, y);
  return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

TEST_F(RunnerPage, TheFootersButtonsTakeAClickWhileANoticeLiesOverThem) {
  // The notice of a run's end stays 15 seconds over the footer.
  notices.showSnackBar("Klaar...", std::chrono::seconds(60));
  // Found by the search below. The 60 seconds given to the notice keep it up during the clicks, so
  // the pointer to its bar stays usable.
  Gtk::Widget* bar = nullptr;
  // The notices' column of snack bars, beside the page they lie over.
  notices.forall([&](Gtk::Widget& part) {
    // The page is a box as well and would pass the cast, so it is ruled out by its address. The
    // last child found is the one that stays in `bar`.
    if (auto* bars = dynamic_cast<Gtk::Box*>(&part); bars != nullptr && bars != page) {
      for (Gtk::Widget* shown : bars->get_children()) bar = shown;
    }
  });
  ASSERT_TRUE(pumpUntil(
      [&] { return bar != nullptr && bar->get_mapped() && bar->get_allocated_height() > 1; }));
  auto* about = partOf<KivAbout>(*page);
  ASSERT_NE(about, nullptr);
  auto& feedback = page->feedbackButton();
  Gtk::Widget& top = window->window();
  for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{about, &feedback.button()}) {
    const Gdk::Rectangle place = placeIn(*control, top);
    const Gdk::Rectangle notice = placeIn(*bar, top);
    // Without this overlap the clicks below would prove nothing, since the notice would not be in
    // their way.
    ASSERT_TRUE(notice.intersects(place))
        << "the notice (" << notice.get_y() << " to " << notice.get_y() + notice.get_height()
        << ") does not cover the footer (" << place.get_y() << " to "
        << place.get_y() + place.get_height() << ")";
  }

  ferrowin_test::click(*about);
  ASSERT_TRUE(pumpUntil([&] {
    return about->dialog() != nullptr && about->dialog()->get_mapped();
  })) << "the logo under the notice ignores the click";
  // The response that a dialog gives when its window is closed. The dialog has to be gone before
  // the feedback button gets its click.
  static_cast<Gtk::Dialog*>(about->dialog())->response(Gtk::RESPONSE_DELETE_EVENT);
  ASSERT_TRUE(pumpUntil([&] { return about->dialog() == nullptr; }));

  ferrowin_test::click(feedback.button());
  ASSERT_TRUE(pumpUntil([&] { return feedback.overlay() != nullptr; }))
      << "the feedback button under the notice ignores the click";
  GtkWidget* overlay = GTK_WIDGET(feedback.overlay()->window());
  ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(overlay); }));
  ferrowin_test::click(*overlayControl(feedback, "Annuleren"));
  EXPECT_TRUE(pumpUntil([&] { return feedback.overlay() == nullptr; }));
  // The clicks neither removed the notice they went through nor added a second one.
  EXPECT_EQ(notices.snackBarTexts(), std::vector<std::string>{"Klaar..."});
}

TEST_F(RunnerPage, AScreenReaderFindsEveryPartThatHoldsAControlNamedBeforeDuringAndAfterARun) {
  // The run lasts until it is released; however the test ends, it ends
  // first.
  auto release = std::make_shared<std::atomic<bool>>(false);
  // The flag is captured as a shared_ptr by value, so the worker's function holds it by itself and
  // does not depend on the local variable.
  job = [release](WorkerParameters& run) {
    WorkerPort port(run);
    run.sendPort.send("Winkel 1");
    // Looks every 10 milliseconds; the test's release or an abort of the run ends the loop.
    while (!*release && !port.isAborted()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  // Calls its function when the scope is left, also when a failed ASSERT returns early. The run is
  // thus released and waited for before the fixture takes the page down.
  struct RunEnds {
    std::function<void()> end;
    ~RunEnds() { end(); }
  } runEnds{[&] {
    *release = true;
    pumpUntil([&] { return !provided<BusyProvider>().busy(); }, std::chrono::seconds(20));
  }};
  provided<MyFormIsValidProvider>().setIsValid(true);
  auto* about = partOf<KivAbout>(*page);
  auto* appBar = partOf<KivAppBar>(*page);
  ASSERT_TRUE(about != nullptr && appBar != nullptr);
  const auto nameOf = [](Gtk::Widget* widget) { return ferrowin_test::accessibleName(*widget); };
  const auto shown = ferrowin_test::accessibleFaults(GTK_WIDGET(page->gobj()));
  EXPECT_TRUE(shown.empty()) << "as first shown:\n" << testing::PrintToString(shown);
  const struct {
    const char* locale;
    const char* header;
    const char* run;
    const char* footer;
  } languages[] = {{"en_US", "Header", "Run", "Footer"},
                   {"nl_NL", "Kopbalk", "Verwerking", "Voettekst"}};
  for (const auto& language : languages) {
    provided<KivLocaleModel>().setLocale(language.locale);
    EXPECT_TRUE(pumpUntil([&] {
      // The footer is reached as the parent of the logo, which partOf found by its type.
      return nameOf(appBar) == language.header && nameOf(&page->runner()) == language.run &&
             nameOf(about->get_parent()) == language.footer;
    })) << language.locale
        << ": " << nameOf(appBar) << ", " << nameOf(&page->runner()) << ", "
        << nameOf(about->get_parent());
    const auto faults = ferrowin_test::accessibleFaults(GTK_WIDGET(page->gobj()));
    EXPECT_TRUE(faults.empty()) << language.locale << ":\n" << testing::PrintToString(faults);
  }

  auto& start = page->runner().startButton();
  ASSERT_TRUE(pumpUntil([&] { return start.get_visible() && start.get_opacity() == 1.0; }));
  ferrowin_test::click(start.button());
  // Waits for both parts that belong to a run, so that the check below takes in the abort button
  // and the progress box too.
  ASSERT_TRUE(pumpUntil(
      [&] { return page->runner().abortButton().get_mapped() && page->progress().get_mapped(); }));
  const auto during = ferrowin_test::accessibleFaults(GTK_WIDGET(page->gobj()));
  EXPECT_TRUE(during.empty()) << "during the run:\n" << testing::PrintToString(during);
  *release = true;
  // The flag can change before the page has followed, so the start button must be mapped again
  // before the tree is checked in its resting state.
  ASSERT_TRUE(pumpUntil([&] { return !provided<BusyProvider>().busy() && start.get_mapped(); },
                        std::chrono::seconds(20)));
  const auto after = ferrowin_test::accessibleFaults(GTK_WIDGET(page->gobj()));
  EXPECT_TRUE(after.empty()) << "after the run:\n" << testing::PrintToString(after);
}

}  // namespace
