/*
 * Builds the whole runner page, with the job form inside it, in a real GTK window and checks by
 * measured geometry what an operator can see once twelve lists are loaded. The fixture sets up the
 * providers, the page and the window, and the page gets its form through a callback that also
 * records the form for the test. The test then works by clicks and prepared dialog answers, waits
 * in the GTK loop for each effect, and measures widgets with two helpers. Form, runner setup and
 * test share one parameters object, so a click in the window can be checked there.
 */
#include <gtest/gtest.h>

#include "../test_folder.h"
#include "answering_dialogs.h"
#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/test_output.h"
#include "pellmoor/my_form.h"
#include "pkg_core_ui/kiv_preferences.h"
#include "pkg_simple_runner/runner_screens.h"
#include "pkg_simple_runner/simple_runner.h"
#include "pkg_simple_runner/worker_runner_model.h"

namespace {

using ferrowin_test::click;
using ferrowin_test::pumpUntil;

// Three empty cells lead the first row, so "@path+out" stands over the file column and "pdf" over
// the product column kaart_A5.pdf, where shop 3101 has the value 2.
const char* const kList =
    "\t\t\t@path+out\tpdf\n"
    "@vokId\t@vokLink\t@vokDescription\t@file+DZ+digitaal\tkaart_A5.pdf\n"
    "3101\tx\tShop\tSTACK_3101.pdf\t2\n";

// Puts the GTK start-up into a constructor so that it can be a member: declared first in the
// fixture, it runs before the other members are built.
struct GtkStarted {
  GtkStarted() { ferrowin_test::initGtk(); }
};

// The job page as the operator meets it: the runner page at the window's
// 1280 x 720 with the job form over the log.
struct JobPage : ::testing::Test {
  JobPage() {
    KivPreferences::registerStore(
        std::make_shared<KivPreferencesStore>(scratch.file("preferences.json")));
    setup.title = "Pellmoor";
    setup.formParameters = form;
    setup.formParametersProvider = formParametersProviderOf(form);
    setup.worker.workerCallback = [](std::shared_ptr<WorkerParameters>) {};
    setup.worker.workerParametersCallback = [](KivBuildContext*, FormParametersProvider&,
                                               const WorkerParameters& runner) {
      return std::make_shared<WorkerParameters>(runner.sendPort, runner.text);
    };
    setup.form = [this](KivBuildContext& at) { return makeForm(at); };
    host = std::make_unique<KivScreenHost>(notices);
    std::vector<KivProviderEntry> entries;
    for (auto& [name, provider] : runnerProviders(setup)) entries.push_back(provider);
    // The notices are attached to this position and the page is built on it to reach the
    // providers, so it has to be known before either step.
    position = &KivMultiProvider::place(host->root(), entries);
    KivScreenHost::attach(notices, *position);
    page = Gtk::make_managed<SimpleRunnerPage>(*position, setup.title, setup.form, *form);
    notices.add(*page);
    window = std::make_unique<ferrowin_test::TestWindow>(notices, 1280, 720);
  }
  // The window goes first because the form's callbacks hold providers by reference, and the root
  // is unmounted only after that. The preferences store is unregistered here, while the scratch
  // folder with its file still exists; the folder goes afterwards, with the members.
  ~JobPage() override {
    window.reset();
    notices.remove();
    host->root().unmount();
    KivPreferences::registerStore(nullptr);
  }

  // Looks up the runner's providers from the given context and ties the form to them: busy state,
  // log events and the result of validation go there. The widget is managed, so its container
  // frees it and formView is a pointer to look through, null until this has run.
  Gtk::Widget* makeForm(KivBuildContext& at) {
    auto& busy = KivProvider<BusyProvider>::of(at);
    auto& bus = KivProvider<KivEventBus>::of(at);
    auto& valid = KivProvider<MyFormIsValidProvider>::of(at);
    formView = Gtk::make_managed<MyForm>(MyForm::Context{
        .form = *form,
        .busyNotifier = busy,
        .busy = [&busy] { return busy.busy(); },
        .setBusy = [&busy](bool value) { busy.setBusy(value); },
        .clearLog = [&bus] { bus.fire(ClearEvent{}); },
        .fire = [&bus](const FormEvent& event) { bus.fire(FormInfoEvent{event.text}); },
        .validate = [this, &valid] { valid.setIsValid(form->doValidate()); },
        .text = [] { return std::make_shared<PellmoorTextEn>(); },
        .runnerText = [] { return lookupSimpleRunnerText("en_US"); },
        .application = KivProvider<IApplication>::of(at),
        .dialogs = dialogs});
    return formView;
  }

  GtkStarted started;
  ferrowin_test::ScratchFolder scratch;
  TestFolder project{"Tovik/week03"};
  AnsweringDialogs dialogs;
  std::shared_ptr<MyFormParametersProvider> form = std::make_shared<MyFormParametersProvider>();
  SimpleRunnerSetup setup;
  RunnerNotices notices;
  std::unique_ptr<KivScreenHost> host;
  KivBuildContext* position = nullptr;
  SimpleRunnerPage* page = nullptr;
  MyForm* formView = nullptr;
  std::unique_ptr<ferrowin_test::TestWindow> window;
};

// Whether the widget's whole allocation is inside each of its ancestors'
// up to the window, so nothing of it is cut off.
bool wholeInWindow(Gtk::Widget& widget) {
  const int width = widget.get_allocated_width();
  const int height = widget.get_allocated_height();
  // A widget that has no allocation yet reports 1 x 1, so that size counts as not shown.
  if (width <= 1 || height <= 1) return false;
  for (Gtk::Widget* outer = widget.get_parent(); outer != nullptr; outer = outer->get_parent()) {
    int x = 0;
    int y = 0;
    if (!widget.translate_coordinates(*outer, 0, 0, x, y)) return false;
    // The position is measured afresh against each ancestor. A control 100 wide at x = 1200 in a
    // window 1280 wide ends at 1300 and fails.
    if (x < 0 || y < 0 || x + width > outer->get_allocated_width() ||
        y + height > outer->get_allocated_height()) {
      return false;
    }
    // A scrolled part shows only a page of what it holds.
    if (dynamic_cast<Gtk::ScrolledWindow*>(outer) != nullptr) return false;
  }
  return true;
}

// The lines of the log wholly in sight.
int logLinesInSight(Gtk::TextView& log) {
  Gdk::Rectangle visible;
  log.get_visible_rect(visible);
  int count = 0;
  auto buffer = log.get_buffer();
  for (int line = 0; line < buffer->get_line_count(); ++line) {
    int y = 0;
    int height = 0;
    log.get_line_yrange(buffer->get_iter_at_line(line), y, height);
    if (height > 0 && y >= visible.get_y() && y + height <= visible.get_y() + visible.get_height())
      ++count;
  }
  return count;
}

TEST_F(JobPage, TwelveListsScrollInTheirAreaAndLeaveTheSelectionBarAndEightLogLinesInSight) {
  const char* const products[] = {"kaarten", "folder",  "poster", "flyer", "brochure", "sticker",
                                  "banner",  "affiche", "boekje", "menu",  "placemat", "magneet"};
  for (const char* product : products)
    project.write(std::string(product) + "_A5_148x210_digitaal_verdeling.tsv", kList);
  ASSERT_TRUE(pumpUntil([&] { return !formView->rootSelector().disabled(); }));
  dialogs.next = project.path().string();
  click(formView->rootSelector().folderButton().button());
  ASSERT_TRUE(pumpUntil([&] {
    return formView->tags() != nullptr && formView->tags()->containers().size() == 12 &&
           formView->selectionBar() != nullptr;
  }));
  // Forty lines are far more than the eight asked for, so a low count means too little room and
  // not too little text.
  for (int i = 1; i <= 40; ++i)
    WorkerRunnerModel::store().actions.add.call(KivLogInfo(ErrorSeverity::info, "regel"));
  auto& log = page->runner().logViewer().text();
  ASSERT_TRUE(pumpUntil([&] { return log.get_buffer()->get_line_count() >= 40; }));
  ferrowin_test::pump(std::chrono::milliseconds(300));
  ferrowin_test::snapshot(window->window())
      ->write_to_png(ferrowin_test::testOutputFile("job-page-twelve-lists.png").string());

  // The tiles scroll in their own area.
  auto tiles = formView->listScroll().get_vadjustment();
  // Upper is the full height of the tiles and the page size is the part shown; when everything
  // fits, the two are equal.
  EXPECT_GT(tiles->get_upper(), tiles->get_page_size() + 1) << "the tiles do not scroll";
  // The selection bar and each of its controls are whole and usable.
  auto* bar = dynamic_cast<Gtk::Container*>(formView->selectionBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(wholeInWindow(*bar)) << "the selection bar is cut off";
  for (Gtk::Widget* control : bar->get_children())
    EXPECT_TRUE(wholeInWindow(*control)) << ferrowin_test::accessibleName(*control);
  // The log and the Start button below it stay whole, with eight lines in sight.
  EXPECT_TRUE(wholeInWindow(page->runner().logViewer()));
  EXPECT_TRUE(wholeInWindow(page->runner().startButton()));
  EXPECT_GE(logLinesInSight(log), 8);

  // The bar works by pointer: "All" selects every list.
  click(*bar->get_children().front());
  EXPECT_TRUE(pumpUntil([&] { return form->selected().size() == 12; }));
}

}  // namespace
