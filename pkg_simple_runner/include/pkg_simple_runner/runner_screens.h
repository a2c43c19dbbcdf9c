#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

#include "pkg_application_scaffold/kiv_scaffold.h"
#include "pkg_icons/kiv_icon.h"
#include "pkg_simple_runner/feedback_mail.h"
#include "pkg_simple_runner/mail_outbox.h"
#include "pkg_simple_runner/runner_page_model.h"
#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_simple_runner/worker_run_control.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_dark_mode_toggle.h"
#include "pkg_widgets/kiv_locale_picker_view.h"
#include "pkg_widgets/kiv_log_viewer.h"
#include "pkg_widgets/kiv_spinner.h"
#include "pkg_widgets/kiv_theme_follower.h"

class KivBuildContext;
namespace feedback_overlay {
class FeedbackOverlay;
struct Look;
}  // namespace feedback_overlay

// The part of a title that colours its header icon: the text before the
// first " - ", else before the first blank, else the whole title.
std::string headerIconSeed(const std::string& title);

// The application's round badge: a circle in the title's colour holding the
// application icon in black or white, in a white ring.
class HeaderIcon : public Gtk::Overlay {
 public:
  explicit HeaderIcon(const std::string& title);
  KivColor fill() const { return fill_; }

 private:
  bool drawBadge(const Cairo::RefPtr<Cairo::Context>& context);
  KivColor fill_;
  Gtk::DrawingArea badge_;
  KivIcon icon_;
};

// The notices over the whole window: toasts centred on it, snack bars at
// its bottom. Each disappears after its time; a new toast dismisses the
// one shown.
class RunnerNotices : public Gtk::Overlay {
 public:
  RunnerNotices();
  ~RunnerNotices() override;
  void showToast(const std::string& text, std::chrono::seconds duration);
  void showSnackBar(const std::string& text, std::chrono::seconds duration,
                    std::optional<KivColor> background = std::nullopt);
  void clearSnackBars();
  // The texts shown now.
  std::string toastText() const;
  Gtk::Widget& toast() { return toast_; }
  std::vector<std::string> snackBarTexts() const;

 private:
  void dropSnackBar(Glib::RefPtr<Gtk::Widget> bar);
  Gtk::Box snackBars_;
  Gtk::EventBox toast_;
  Gtk::Label toastLabel_;
  sigc::connection toastTimer_;
  sigc::connection toastEntrance_;
  Glib::RefPtr<Gtk::CssProvider> css_;
};

// The window's notices as the screens reach them: the RunnerNotices at or
// above `widget`, or null.
RunnerNotices* runnerNoticesOf(Gtk::Widget& widget);

// Opens the feedback window over the application's window: a screenshot of
// it and the operator's comment, mailed on Send.
class FeedbackButton : public KivIconButton {
 public:
  FeedbackButton();
  ~FeedbackButton() override;
  // The open feedback overlay, if any.
  feedback_overlay::FeedbackOverlay* overlay() const { return overlay_.get(); }

 private:
  feedback_overlay::Look feedbackLook();
  void open();
  void send(const std::string& comment, const std::string& png);
  std::unique_ptr<feedback_overlay::FeedbackOverlay> overlay_;
  std::unique_ptr<MailOutbox> outbox_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The log, the breadcrumb bar and the Start and Abort buttons of the runner
// page; starts and controls runs.
class WorkerRunnerView : public Gtk::Frame {
 public:
  WorkerRunnerView(KivBuildContext& position, FormParametersProvider& formParameters);
  ~WorkerRunnerView() override;
  WorkerRunControl& control() { return *control_; }
  KivFilledButton& startButton() { return *start_; }
  KivFilledButton& abortButton() { return *abort_; }
  KivLogViewer& logViewer() { return *log_; }
  Gtk::Box& crumbBar() { return crumbs_; }
  void rebuild();

 private:
  void requestRebuild();
  void updateLog();
  void startRun();
  KivBuildContext& position_;
  FormParametersProvider& formParameters_;
  KivGlibTimers timers_;
  std::unique_ptr<WorkerRunnerModel> model_;
  std::unique_ptr<WorkerRunControl> control_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 20};
  Gtk::Box crumbs_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::unique_ptr<KivLogViewer> log_;
  std::unique_ptr<KivFilledButton> start_;
  std::unique_ptr<KivFilledButton> abort_;
  std::vector<std::pair<KivChangeNotifier*, KivChangeNotifier::ListenerId>> listeners_;
  guint idle_ = 0;
  KivThemeFollower theme_{*this, [this] { requestRebuild(); }};
};

// The box over the page while a run is busy: the processing animation and
// the two progress bars with their counters.
class WorkerProgressView : public Gtk::EventBox {
 public:
  explicit WorkerProgressView(SimpleRunnerPageModel& model);
  ~WorkerProgressView() override;
  Gtk::ProgressBar& primaryBar() { return primary_; }
  Gtk::ProgressBar& secondaryBar() { return secondary_; }
  Gtk::Label& primaryCounter() { return primaryCounter_; }
  Gtk::Label& secondaryCounter() { return secondaryCounter_; }
  void update();
  // Names the animation and the bars in the language of `texts`.
  void relabel(const SimpleRunnerText& texts);
  const KivProcessingAnimation& animation() const { return *animation_; }

 private:
  void restyle();
  SimpleRunnerPageModel& model_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 20};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 10};
  std::unique_ptr<KivProcessingAnimation> animation_;
  // The animation's name in the page's language, kept for a new animation.
  std::string animationName_;
  Gtk::Label status_;
  Gtk::Label secondaryCounter_;
  Gtk::ProgressBar secondary_;
  Gtk::ProgressBar primary_;
  Gtk::Label primaryCounter_;
  KivChangeNotifier::ListenerId listener_;
  guint pulse_ = 0;
  KivThemeFollower theme_{*this, [this] { restyle(); }};
};

// The working page: the application's form over the worker runner, the
// progress box while busy, the app bar and the footer.
class SimpleRunnerPage : public Gtk::Box {
 public:
  SimpleRunnerPage(KivBuildContext& position, const std::string& title,
                   const std::function<Gtk::Widget*(KivBuildContext&)>& form,
                   FormParametersProvider& formParameters);
  ~SimpleRunnerPage() override;
  WorkerRunnerView& runner() { return *runner_; }
  WorkerProgressView& progress() { return *progress_; }
  SimpleRunnerPageController& controller() { return *controller_; }
  FeedbackButton& feedbackButton() { return *feedback_; }

 private:
  KivBuildContext& position_;
  std::unique_ptr<SimpleRunnerPageController> controller_;
  std::unique_ptr<WorkerRunnerView> runner_;
  std::unique_ptr<WorkerProgressView> progress_;
  std::unique_ptr<KivLocalePickerView> localePicker_;
  std::unique_ptr<KivDarkModeToggleButton> darkModeToggle_;
  FeedbackButton* feedback_ = nullptr;
  // The parts a screen reader names in the language of the moment.
  Gtk::Widget* appBar_ = nullptr;
  Gtk::Widget* body_ = nullptr;
  Gtk::Widget* footer_ = nullptr;
  std::vector<std::unique_ptr<Gtk::Widget>> parts_;
  std::vector<std::pair<KivChangeNotifier*, KivChangeNotifier::ListenerId>> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  void followBusy();
  void relabel();
};

// The splash page: the app bar with the header icon and the title, and the
// waiting animation.
class EmptyPage : public Gtk::Box {
 public:
  EmptyPage(KivBuildContext& position, const std::string& title);
  ~EmptyPage() override;

 private:
  std::vector<std::unique_ptr<Gtk::Widget>> parts_;
};
