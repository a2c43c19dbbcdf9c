/*
 * Builds the runner's screens from GTK widgets and keeps them in step with the providers found at
 * a build position. SimpleRunnerPage lays a progress box and a footer over the form and the
 * WorkerRunnerView. Bus events reach its controller, whose model feeds the progress bars. Many
 * changes reach the widgets through idle callbacks, so several changes in one event are drawn in
 * their final state. Notices go to the nearest RunnerNotices above a widget and are dropped if
 * there is none. Widgets made with new belong to parts_, not to the container that shows them.
 */
#include "pkg_simple_runner/runner_screens.h"

#include <algorithm>

#include "feedback_overlay/feedback_overlay.h"
#include "pkg_core/kiv_build_version.h"
#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_icons/kiv_icon.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/runner_colors.h"
#include "pkg_simple_runner/runner_logging.h"
#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_provider.h"
#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_themes/kiv_theme_model.h"
#include "pkg_widgets/kiv_accessible_name.h"
#include "pkg_widgets/kiv_footer.h"
#include "pkg_widgets/kiv_label.h"
#include "pkg_widgets/kiv_locale_picker_view.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

// The feedback screenshot holds three device pixels per logical pixel of the
// window, so small print stays readable in the mail.
constexpr double kFeedbackPixelRatio = 3;

constexpr int kLogLinesInSight = 8;

void styleRules(Gtk::Widget& widget, const std::string& rules) {
  // A provider added to a widget's own context styles that widget only, not its children. That is
  // why a notice and its label are styled separately.
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(rules);
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void style(Gtk::Widget& widget, const std::string& declarations) {
  styleRules(widget, "* {" + declarations + "}");
}

std::shared_ptr<const SimpleRunnerText> textsAt(const KivBuildContext& position) {
  if (auto* locale = KivProvider<KivLocaleModel>::maybeOf(position)) {
    try {
      // A lookup that throws is treated like a missing locale model: both end at the Dutch texts
      // below.
      return lookupSimpleRunnerText(locale->locale());
    } catch (const std::exception&) {
    }
  }
  return lookupSimpleRunnerText("nl_NL");
}

// Runs `step` right after the event being handled, unless `alive` is gone.
void afterEvent(std::weak_ptr<bool> alive, std::function<void()> step) {
  // The high priority puts the step ahead of waiting input events and redraws; at the default idle
  // priority those would come first.
  Glib::signal_idle().connect_once(
      [alive, step = std::move(step)] {
        // The weak pointer expires with its owner's alive_ member, so a step that captured the
        // owner's bare pointer is skipped once the owner is gone.
        if (!alive.expired()) step();
      },
      Glib::PRIORITY_HIGH);
}

// The returned row, its icon and its label belong to parts, so parts has to live as long as the
// app bar that shows them.
Gtk::Box* titleRow(const std::string& title, std::vector<std::unique_ptr<Gtk::Widget>>& parts) {
  auto* row = new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 20);
  parts.emplace_back(row);
  auto* icon = new HeaderIcon(title);
  parts.emplace_back(icon);
  auto* label = new Gtk::Label(title);
  parts.emplace_back(label);
  style(*label, "font-size: 20px; font-weight: bold;");
  row->pack_start(*icon, false, false);
  row->pack_start(*label, false, false);
  return row;
}

// A notice is only to be read: the pointer's clicks go through it to the
// controls it covers (the footer's buttons below the snack bars).
void passPointerThrough(Gtk::Widget& notice) {
  // The GDK window exists only once the widget is realized, and the final true runs this after the
  // default handler that creates it. Connect before the widget is first shown, or the signal is
  // missed.
  notice.signal_realize().connect(
      [&notice] { gdk_window_set_pass_through(notice.get_window()->gobj(), true); }, true);
}

// An overlay whose Tab order is its main child, then the parts laid over it
// in the order they were added. (GTK would sort the parts laid over by their
// places inside their own windows, which puts them first.)
class ReadingOrderOverlay : public Gtk::Overlay {
 protected:
  bool on_focus(Gtk::DirectionType direction) override {
    // Arrow keys keep GTK's own handling; only Tab and Shift+Tab are reordered.
    if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD)
      return Gtk::Overlay::on_focus(direction);
    std::vector<Gtk::Widget*> parts;
    forall([&parts](Gtk::Widget& part) { parts.push_back(&part); });
    if (direction == Gtk::DIR_TAB_BACKWARD) std::reverse(parts.begin(), parts.end());
    // The search starts at the part that has the focus, so Tab first moves on inside it and goes
    // to the next part when that one has no further stop. Without a focused part it starts at the
    // first, which after the reversal for Shift+Tab is the last one added.
    auto at = std::find(parts.begin(), parts.end(), get_focus_child());
    if (at == parts.end()) at = parts.begin();
    for (; at != parts.end(); ++at) {
      if ((*at)->get_visible() && (*at)->child_focus(direction)) return true;
    }
    // No part took the focus: false lets the container around the overlay carry on.
    return false;
  }
};

}  // namespace

std::string headerIconSeed(const std::string& title) {
  // The dash is tried before the blank, so "Big App - Test" gives "Big App" and not "Big". "Big
  // App" alone gives "Big", and a title with neither is used whole.
  if (const auto dash = title.find(" - "); dash != std::string::npos) return title.substr(0, dash);
  if (const auto blank = title.find(' '); blank != std::string::npos) {
    return title.substr(0, blank);
  }
  return title;
}

// The icon's colour is worked out from fill_, so fill_ has to be declared before icon_ in the
// class: members are initialized in the order of declaration.
HeaderIcon::HeaderIcon(const std::string& title)
    : fill_(ColorExtension::fromText(headerIconSeed(title))),
      icon_(KivIcons::application, kivRgba(ColorExtension::mostContrastingBlackOrWhite(fill_)),
            24) {
  // 24 px icon, 20/3 px around it, a 2 px ring.
  const int size = static_cast<int>(24 + 2 * 20.0 / 3 + 4 + 0.5);
  // The sum is 24 + 13.33 + 4 + 0.5 = 41.83, cut to 41 px.
  badge_.set_size_request(size, size);
  badge_.signal_draw().connect(sigc::mem_fun(*this, &HeaderIcon::drawBadge));
  add(badge_);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_valign(Gtk::ALIGN_CENTER);
  add_overlay(icon_);
  set_valign(Gtk::ALIGN_CENTER);
  get_accessible()->set_name(title);
}

bool HeaderIcon::drawBadge(const Cairo::RefPtr<Cairo::Context>& context) {
  // The smaller side sets the diameter, so the badge stays round when it is given more room one
  // way. The white disc is drawn first and the coloured one over it with a radius 2 px less, which
  // leaves the ring: at 41 px the radii are 20.5 and 18.5.
  const double size = std::min(badge_.get_allocated_width(), badge_.get_allocated_height());
  const double centre = size / 2;
  context->arc(centre, centre, centre, 0, 2 * M_PI);
  context->set_source_rgb(1, 1, 1);
  context->fill();
  context->arc(centre, centre, centre - 2, 0, 2 * M_PI);
  context->set_source_rgba(fill_.red() / 255.0, fill_.green() / 255.0, fill_.blue() / 255.0, 1);
  context->fill();
  return true;
}

RunnerNotices::RunnerNotices() : snackBars_(Gtk::ORIENTATION_VERTICAL, 4) {
  snackBars_.set_valign(Gtk::ALIGN_END);
  snackBars_.set_halign(Gtk::ALIGN_FILL);
  // Added before the toast, so a toast is drawn over the snack bars where they meet.
  add_overlay(snackBars_);
  set_overlay_pass_through(snackBars_, true);
  toast_.add(toastLabel_);
  toast_.set_halign(Gtk::ALIGN_CENTER);
  toast_.set_valign(Gtk::ALIGN_CENTER);
  style(toast_, "background-color: #DC3545; border-radius: 5px; padding: 10px 16px;");
  style(toastLabel_, "color: white;");
  add_overlay(toast_);
  set_overlay_pass_through(toast_, true);
  passPointerThrough(toast_);
  // A show_all of the page must not bring up an empty toast. The label is shown here once, because
  // showing the toast alone does not show its child.
  toast_.set_no_show_all(true);
  toastLabel_.show();
}

RunnerNotices::~RunnerNotices() {
  toastTimer_.disconnect();
}

void RunnerNotices::showToast(const std::string& text, std::chrono::seconds duration) {
  // Stops the timers of an earlier toast; its hide timer would otherwise cut this one short.
  toastTimer_.disconnect();
  toastEntrance_.disconnect();
  toastLabel_.set_text(text);
  toast_.show();
  // It comes in sliding 20 px up while it fades in: at t from 0 to 1 the
  // opacity is 0.2 + t (at most 1) and it stands (1 - t) * 20 px low.
  const gint64 start = g_get_monotonic_time();
  // Works from elapsed time, not from a count of frames, so late ticks do not stretch the 250 ms
  // entrance. At 125 ms t is 0.5: the opacity is 0.7 and the margin 20 px, which puts the toast 10
  // px low. Returning false at t = 1 ends the timer.
  auto step = [this, start] {
    const double t = std::min(1.0, (g_get_monotonic_time() - start) / 250000.0);
    toast_.set_opacity(std::min(1.0, 0.2 + t));
    // Centred: a top margin of twice the offset moves it down by the offset.
    toast_.set_margin_top(static_cast<int>(2 * (1 - t) * 20 + 0.5));
    return t < 1.0;
  };
  // Sets the starting opacity and offset right away instead of waiting 16 ms for the first tick,
  // during which the toast could show in its old state.
  step();
  toastEntrance_ = Glib::signal_timeout().connect(step, 16);
  // The duration counts from now and so includes the entrance.
  toastTimer_ = Glib::signal_timeout().connect(
      [this] {
        toast_.hide();
        return false;
      },
      static_cast<unsigned>(std::chrono::milliseconds(duration).count()));
}

void RunnerNotices::showSnackBar(const std::string& text, std::chrono::seconds duration,
                                 std::optional<KivColor> background) {
  auto* bar = Gtk::make_managed<Gtk::EventBox>();
  bar->get_style_context()->add_class("kiv-snack-bar");
  // Has to come before show_all below, which may realize the bar.
  passPointerThrough(*bar);
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_xalign(0);
  label->set_margin_top(14);
  label->set_margin_bottom(14);
  label->set_margin_start(24);
  label->set_margin_end(24);
  bar->add(*label);
  // The theme's snack bar, unless the notice brings a colour of its own.
  if (background) {
    // A colour of its own needs a matching text colour too, as the style sheet's label colour was
    // fitted to the theme's snack bar.
    style(*bar, "background-color: " + kivCssColor(*background) + ";");
    style(*label,
          "color: " + kivCssColor(ColorExtension::mostContrastingBlackOrWhite(*background)) + ";");
  }
  // Bars stack downwards: the newest stands below the older ones.
  snackBars_.pack_start(*bar, false, false);
  bar->show_all();
  // Glib::RefPtr takes over a reference without adding one, so the timer's share is added here. It
  // keeps the managed bar alive until the timer runs, even if the bar has been cleared by then.
  bar->reference();
  Glib::signal_timeout().connect_once(
      sigc::bind(sigc::mem_fun(*this, &RunnerNotices::dropSnackBar),
                 Glib::RefPtr<Gtk::Widget>(bar)),
      static_cast<unsigned>(std::chrono::milliseconds(duration).count()));
}

// Runs once for each bar when its time is up; the bar is released when the timer's reference goes.
void RunnerNotices::dropSnackBar(Glib::RefPtr<Gtk::Widget> bar) {
  // Gone already when the bars were cleared meanwhile.
  if (bar->get_parent() == &snackBars_) snackBars_.remove(*bar.get());
}

void RunnerNotices::clearSnackBars() {
  // The timers of the removed bars keep running; dropSnackBar then finds another parent or none
  // and leaves the bar alone.
  for (auto* child : snackBars_.get_children()) snackBars_.remove(*child);
}

std::string RunnerNotices::toastText() const {
  // The label keeps its last text after the toast is hidden, so visibility decides whether there
  // is a text to report.
  return toast_.get_visible() ? toastLabel_.get_text() : "";
}

std::vector<std::string> RunnerNotices::snackBarTexts() const {
  std::vector<std::string> texts;
  for (auto* child : snackBars_.get_children()) {
    auto* label = dynamic_cast<const Gtk::Label*>(static_cast<const Gtk::Bin*>(child)->get_child());
    if (label) texts.push_back(label->get_text());
  }
  return texts;
}

// Starts at the widget itself and climbs through its parents. The result is null while the widget
// is not yet inside a RunnerNotices, so callers look it up when they need it and test it.
RunnerNotices* runnerNoticesOf(Gtk::Widget& widget) {
  for (Gtk::Widget* at = &widget; at != nullptr; at = at->get_parent()) {
    if (auto* notices = dynamic_cast<RunnerNotices*>(at)) return notices;
  }
  return nullptr;
}

FeedbackButton::FeedbackButton()
    : KivIconButton({.icon = KivIcons::bugReport, .accessibleName = "Feedback"}) {
  update(
      {.onPressed = [this] { open(); }, .icon = KivIcons::bugReport, .accessibleName = "Feedback"});
  kivSetTooltip(button(), [] { return std::string("Feedback"); });
}

FeedbackButton::~FeedbackButton() {
  *alive_ = false;
}

// The overlay follows the dark-mode model: the light look takes the colours
// of the theme's light scheme, the dark look is the overlay's own.
feedback_overlay::Look FeedbackButton::feedbackLook() {
  KivBuildContext* position = KivScreenHost::positionOf(*this);
  // Outside a screen host there are no providers to ask, and the overlay gets its default look.
  if (position == nullptr) return {};
  if (KivProvider<KivDarkModeModel>::of(*position).mode() == KivThemeMode::dark) {
    return feedback_overlay::Look::dark();
  }
  const KivColorScheme& scheme = KivProvider<KivThemeModel>::of(*position).light().colorScheme;
  return {.background = scheme.surface,
          .field = scheme.surface,
          .text = scheme.onSurface,
          .outline = scheme.outline,
          .accent = scheme.primary,
          .onAccent = scheme.onPrimary};
}

void FeedbackButton::open() {
  auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (top == nullptr) return;
  // One overlay at a time: a second press brings the open one to the front, so a comment begun
  // there is not lost.
  if (overlay_) {
    overlay_->present();
    return;
  }
  KivBuildContext* position = KivScreenHost::positionOf(*this);
  // Without a position there is no locale to ask, so the Dutch words are used here as well.
  const auto texts = position != nullptr ? textsAt(*position) : lookupSimpleRunnerText("nl_NL");
  const feedback_overlay::Words words{.screenshot = texts->screenshot(),
                                      .comment = texts->comment(),
                                      .undo = texts->undo(),
                                      .clear = texts->clear(),
                                      .cancel = texts->cancel(),
                                      .send = texts->send()};
  overlay_ = std::make_unique<feedback_overlay::FeedbackOverlay>(
      top->gobj(), kFeedbackPixelRatio, feedbackLook(),
      [this, alive = std::weak_ptr<bool>(alive_)](std::optional<feedback_overlay::Feedback> sent) {
        // The overlay may report back when the button is already gone; this test comes before any
        // use of the button's members.
        if (alive.expired()) return;
        // An empty result sends nothing and only closes the overlay.
        if (sent) send(sent->comment, sent->png);
        // The overlay is gone for the operator at once; it is released once
        // its signal handlers have returned.
        Glib::signal_idle().connect_once(
            [closed = std::shared_ptr<feedback_overlay::FeedbackOverlay>(std::move(overlay_))] {});
      },
      words);
}

void FeedbackButton::send(const std::string& comment, const std::string& png) {
  KivBuildContext* position = KivScreenHost::positionOf(*this);
  // Without a position the addresses and the version cannot be found, so no mail is made.
  if (position == nullptr) return;
  const FeedbackData& addresses = KivProvider<FeedbackData>::of(*position);
  const KivBuildVersion& version = KivProvider<KivBuildVersion>::of(*position);
  MailMessage mail =
      FeedbackMail::feedback(addresses, version, FeedbackMail::logHeader(version), comment, png);
  // Made at the first mail and kept, so the SMTP host is read from the environment once for each
  // button.
  if (!outbox_) outbox_ = std::make_unique<MailOutbox>(MailSettings::fromEnvironment());
  RunnerNotices* notices = runnerNoticesOf(*this);
  outbox_->send(std::move(mail), [alive = std::weak_ptr<bool>(alive_), notices](
                                     bool sent, const std::string& report) {
    // The report is printed even when the button is gone; only the notice below needs the window.
    debugPrinter()(sent ? report : "Message not sent: " + report);
    // The notices pointer is not owned. It was found above the button in the widget tree, so a
    // living button stands for living notices, and this test has to come before the pointer is
    // used.
    if (alive.expired() || notices == nullptr) return;
    notices->clearSnackBars();
    notices->showSnackBar(sent ? "Thank you for your feedback!" : report, std::chrono::seconds(15));
  });
}

WorkerRunnerView::WorkerRunnerView(KivBuildContext& position,
                                   FormParametersProvider& formParameters)
    : position_(position), formParameters_(formParameters) {
  model_ = std::make_unique<WorkerRunnerModel>(KivProvider<KivBuildVersion>::of(position));
  // The control is given a reference to the model, so the model has to be made first.
  control_ = std::make_unique<WorkerRunControl>(WorkerRunControl::Environment{
      KivProvider<KivEventBus>::of(position), *model_, KivProvider<QueueProvider>::of(position),
      KivProvider<CanForwardToProvider>::of(position), KivProvider<Worker>::of(position),
      [this] { return textsAt(position_); },
      [this](const std::string& text) {
        // Looked up for each toast, because the view has no parent yet while it is being built.
        if (auto* notices = runnerNoticesOf(*this)) {
          notices->showToast(text, std::chrono::seconds(6));
        }
      },
      timers_, &position});
  set_shadow_type(Gtk::SHADOW_NONE);
  get_style_context()->add_class("worker-runner");
  set_margin_top(20);
  set_margin_bottom(20);
  log_ =
      std::make_unique<KivLogViewer>(WorkerRunnerModel::store(), timers_, KivLogViewer::Fields{});
  log_->get_accessible()->set_name("Log");
  log_->get_style_context()->add_class("worker-runner-log");
  // However much the form above takes, the log keeps its last lines in sight.
  log_->view().set_min_content_height(log_->heightOfLines(kLogLinesInSight));
  column_.pack_start(*log_, true, true);
  auto* line = Gtk::make_managed<Gtk::Separator>();
  column_.pack_start(*line, false, false);
  actions_.set_border_width(10);
  actions_.get_style_context()->add_class("worker-runner-actions");
  crumbs_.get_style_context()->add_class("worker-runner-crumbs");
  crumbs_.set_valign(Gtk::ALIGN_CENTER);
  actions_.pack_start(crumbs_, true, true);
  abort_ = std::make_unique<KivFilledButton>(KivFilledButton::Fields{});
  start_ = std::make_unique<KivFilledButton>(KivFilledButton::Fields{});
  // Shown only by the rebuild's rules, never by a show_all of the page.
  start_->set_no_show_all(true);
  abort_->set_no_show_all(true);
  // pack_end fills from the right, so start stands at the far end and abort to its left.
  actions_.pack_end(*start_, false, false);
  actions_.pack_end(*abort_, false, false);
  column_.pack_start(actions_, false, false);
  add(column_);
  kivFollowAccessibleName(column_, *this);
  // Keeps the notifier with the listener's id, as the destructor needs both to take the listener
  // off again.
  auto follow = [this](KivChangeNotifier& notifier) {
    listeners_.emplace_back(&notifier, notifier.addListener([this] { requestRebuild(); }));
  };
  follow(*model_);
  follow(formParameters_);
  follow(KivProvider<BusyProvider>::of(position));
  // The log follows the start and the end of a run at once, not at the next
  // rebuild: a short run may be over before that.
  auto& busy = KivProvider<BusyProvider>::of(position);
  // BusyProvider so has two listeners: the one above queues a full rebuild, and this one updates
  // the log within the notification itself.
  listeners_.emplace_back(&busy, busy.addListener([this] { updateLog(); }));
  follow(KivProvider<QueueProvider>::of(position));
  follow(KivProvider<MyFormIsValidProvider>::of(position));
  if (auto* locale = KivProvider<KivLocaleModel>::maybeOf(position)) follow(*locale);
  // Listeners hear only of changes, so the first state is built here.
  rebuild();
}

// Both the queued idle source and the listeners hold a bare pointer to the view and would call
// into it after it is gone.
WorkerRunnerView::~WorkerRunnerView() {
  if (idle_ != 0) g_source_remove(idle_);
  for (auto [notifier, id] : listeners_) notifier->removeListener(id);
}

void WorkerRunnerView::requestRebuild() {
  // One queued rebuild serves all notifications that arrive before it runs, as it reads the
  // providers afresh.
  if (idle_ != 0) return;
  idle_ = g_idle_add(
      [](gpointer self) -> gboolean {
        auto* view = static_cast<WorkerRunnerView*>(self);
        // Cleared before the rebuild, so that a notification sent during it can queue another one.
        view->idle_ = 0;
        view->rebuild();
        return G_SOURCE_REMOVE;
      },
      this);
}

void WorkerRunnerView::updateLog() {
  const bool busy = KivProvider<BusyProvider>::of(position_).busy();
  std::optional<KivColor> logBackground;
  if (const KivThemeData* theme = kivThemeAt(position_)) {
    logBackground = runnerColors(*theme).logBackground;
  }
  // During a run the log is limited to 100 lines; when the run ends the limit is lifted. Without a
  // theme the background is left empty.
  log_->update({.padding = 10,
                .lineLimit = busy ? 100.0 : std::numeric_limits<double>::infinity(),
                .background = logBackground});
}

void WorkerRunnerView::startRun() {
  control_->process(formParameters_);
}

void WorkerRunnerView::rebuild() {
  const bool busy = KivProvider<BusyProvider>::of(position_).busy();
  const bool valid = KivProvider<MyFormIsValidProvider>::of(position_).isValid();
  const auto texts = textsAt(position_);
  get_accessible()->set_name(texts->run());
  actions_.get_accessible()->set_name(texts->actions());
  crumbs_.get_accessible()->set_name(texts->breadcrumbs());
  updateLog();

  // The crumbs are made anew each time: removing a managed child also frees it. Chevrons go
  // between labels only, so three crumbs give three labels and two chevrons.
  for (auto* child : crumbs_.get_children()) crumbs_.remove(*child);
  bool first = true;
  for (const auto& crumb : WorkerRunnerModel::crumbs()) {
    if (!first) {
      auto* chevron = Gtk::make_managed<KivIcon>(KivIcons::chevronsRight, std::nullopt, 16);
      crumbs_.pack_start(*chevron, false, false);
    }
    first = false;
    auto* label = Gtk::make_managed<Gtk::Label>(crumb.label);
    crumbs_.pack_start(*label, false, false);
  }
  crumbs_.show_all();

  // The button works only during a run and only until an abort is under way. The label callback
  // holds its own share of the texts, so they live as long as the button uses them.
  abort_->update({.onPressed = [this] { control_->abort(); },
                  .label = [texts] { return texts->abortProcessing(); },
                  .color = KivColor(0xFFED2E1C),
                  .disabled = model_->aborting() || !busy});
  // Without an abort port there is nothing to signal, so the button is hidden rather than
  // disabled.
  abort_->set_visible(model_->abortPort().has_value());
  if (abort_->get_visible()) abort_->show_all_children();
  start_->update({.onPressed =
                      [this] {
                        // Start outside the click: the run's set-up never
                        // holds up the button's own event.
                        Glib::signal_idle().connect_once(
                            sigc::mem_fun(*this, &WorkerRunnerView::startRun));
                      },
                  .label = [texts] { return texts->startProcessing(); },
                  .color = KivColor(0xFF198754),
                  .disabled = !valid});
  // A run hides the start button, while an invalid form only disables it.
  start_->set_visible(!busy);
  // The button is marked no_show_all, so a show_all on it would do nothing; its children are shown
  // directly instead.
  if (!busy) start_->show_all_children();
}

WorkerProgressView::WorkerProgressView(SimpleRunnerPageModel& model) : model_(model) {
  set_size_request(520, -1);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  get_style_context()->add_class("worker-progress");
  row_.set_border_width(20);
  restyle();
  primary_.set_size_request(358, 10);
  secondary_.set_size_request(358, 10);
  primary_.get_style_context()->add_class("worker-progress-primary");
  secondary_.get_style_context()->add_class("worker-progress-secondary");
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.pack_start(status_, false, false);
  column_.pack_start(secondaryCounter_, false, false);
  column_.pack_start(secondary_, false, false);
  column_.pack_start(primary_, false, false);
  column_.pack_start(primaryCounter_, false, false);
  row_.pack_start(column_, false, false);
  add(row_);
  show_all();
  // A progress event sets the current value and the total one after the other, and both setters
  // notify. The update waits for an idle moment and so reads both new numbers, not a new value
  // against an old total.
  listener_ = model_.addListener([this] {
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &WorkerProgressView::update));
  });
  // Indeterminate bars move while they have no value.
  pulse_ = g_timeout_add(
      100,
      [](gpointer self) -> gboolean {
        auto* view = static_cast<WorkerProgressView*>(self);
        // The model's setters raise a total to at least 1, so it takes a negative current value to
        // set a bar pulsing.
        if (!progressFraction(view->model_.current(), view->model_.total())) view->primary_.pulse();
        if (!progressFraction(view->model_.currentSecondary(), view->model_.totalSecondary())) {
          view->secondary_.pulse();
        }
        return G_SOURCE_CONTINUE;
      },
      this);
  update();
}

void WorkerProgressView::relabel(const SimpleRunnerText& texts) {
  // Kept because restyle may replace the spinner, and the new one has to be given the same
  // accessible name.
  animationName_ = texts.processing();
  if (animation_) animation_->get_accessible()->set_name(animationName_);
  primary_.get_accessible()->set_name(texts.progress());
  secondary_.get_accessible()->set_name(texts.secondaryProgress());
}

void WorkerProgressView::restyle() {
  // A spinner keeps the icon it was made with: a new theme makes a new one.
  const KivThemeData* theme = kivAmbientTheme(*this);
  const KivColor colour = runnerColors(theme != nullptr ? *theme : KivThemeModel().light()).spinner;
  // With the same colour the running spinner stays, so its animation does not start over.
  if (animation_ && animation_->color() == colour) return;
  // The old spinner leaves the row before the assignment below destroys it.
  if (animation_) row_.remove(*animation_);
  animation_ = std::make_unique<KivProcessingAnimation>(colour);
  if (!animationName_.empty()) animation_->get_accessible()->set_name(animationName_);
  row_.pack_start(*animation_, false, false);
  // pack_start puts a new spinner after the column, so it is moved back to the front.
  row_.reorder_child(*animation_, 0);
  animation_->show();
}

// The pulse timer and the model's listener both hold this view's bare pointer. The model belongs
// to the page's controller and has to be still alive here.
WorkerProgressView::~WorkerProgressView() {
  g_source_remove(pulse_);
  model_.removeListener(listener_);
}

void WorkerProgressView::update() {
  // Without a fraction the bar is left alone, as the pulse timer moves it. 3 of 10 sets it to 0.3
  // and the counter to "3 / 10".
  if (auto fraction = progressFraction(model_.current(), model_.total())) {
    primary_.set_fraction(*fraction);
  }
  if (auto fraction = progressFraction(model_.currentSecondary(), model_.totalSecondary())) {
    secondary_.set_fraction(*fraction);
  }
  primaryCounter_.set_text(progressCounter(model_.current(), model_.total()));
  primaryCounter_.set_visible(showsPrimaryCounter(model_));
  secondaryCounter_.set_text(progressCounter(model_.currentSecondary(), model_.totalSecondary()));
  // With a secondary total of 6000 the bar is shown and the counter is not; with a total of 1 both
  // are hidden.
  secondaryCounter_.set_visible(showsSecondaryCounter(model_));
  secondary_.set_visible(showsSecondaryBar(model_));
  status_.set_visible(false);
}

SimpleRunnerPage::SimpleRunnerPage(KivBuildContext& position, const std::string& title,
                                   const std::function<Gtk::Widget*(KivBuildContext&)>& form,
                                   FormParametersProvider& formParameters)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), position_(position) {
  auto& busy = KivProvider<BusyProvider>::of(position);
  // The hooks are given by position, so their order has to match the fields of Hooks: clear
  // notices, show a notice, ready text, after the event.
  controller_ = std::make_unique<SimpleRunnerPageController>(
      KivProvider<KivEventBus>::of(position), busy,
      SimpleRunnerPageController::Hooks{
          [this] {
            if (auto* notices = runnerNoticesOf(*this)) notices->clearSnackBars();
          },
          [this](const std::string& text, int seconds) {
            if (auto* notices = runnerNoticesOf(*this)) {
              notices->showSnackBar(text, std::chrono::seconds(seconds));
            }
          },
          [this] { return textsAt(position_)->ready(); },
          [alive = std::weak_ptr<bool>(alive_)](std::function<void()> step) {
            afterEvent(alive, std::move(step));
          }});

  // App bar: header icon and title; the application's header part, the
  // locale picker, a divider and the dark-mode toggle.
  std::vector<Gtk::Widget*> actions;
  auto* languageRow = new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 20);
  parts_.emplace_back(languageRow);
  // The header part is optional three times over: the provider, its builder and the widget it
  // returns may each be missing.
  if (auto* header = KivProvider<HeaderWidgetsBuilder>::maybeOf(position);
      header && header->builder) {
    if (Gtk::Widget* part = header->builder(position)) languageRow->pack_start(*part, false, false);
  }
  auto& locale = KivProvider<KivLocaleModel>::of(position);
  localePicker_ = std::make_unique<KivLocalePickerView>(locale, KivLocalePickerView::Fields{});
  languageRow->pack_start(*localePicker_, false, false);
  actions.push_back(languageRow);
  auto* divider = new KivAppBarActionsDivider();
  parts_.emplace_back(divider);
  actions.push_back(divider);
  auto& darkMode = KivProvider<KivDarkModeModel>::of(position);
  darkModeToggle_ = std::make_unique<KivDarkModeToggleButton>(darkMode);
  actions.push_back(darkModeToggle_.get());
  kivFollowAccessibleName(*languageRow, *localePicker_);
  // titleRow puts its widgets into parts_ before the app bar joins them, so the app bar is
  // destroyed before its title.
  auto* appBar = new KivAppBar(*titleRow(title, parts_), actions);
  parts_.emplace_back(appBar);
  appBar_ = appBar;

  // Body: the form over the runner, the progress box and the footer on top.
  auto* body = new ReadingOrderOverlay();
  parts_.emplace_back(body);
  body_ = body;
  auto* column = new Gtk::Box(Gtk::ORIENTATION_VERTICAL);
  parts_.emplace_back(column);
  kivFollowAccessibleName(*column, *body);
  column->set_margin_start(20);
  column->set_margin_end(20);
  column->set_margin_top(10);
  column->set_margin_bottom(20);
  // A form function may return null; the page then shows the runner alone.
  if (Gtk::Widget* formPart = form(position)) column->pack_start(*formPart, false, false);
  runner_ = std::make_unique<WorkerRunnerView>(position, formParameters);
  column->pack_start(*runner_, true, true);
  body->add(*column);
  // The progress view refers to the controller's model and takes its listener off in its
  // destructor. So the controller is made first, and progress_ must be destroyed before
  // controller_.
  progress_ = std::make_unique<WorkerProgressView>(controller_->model());
  // The show_all at the end must not bring the box up; followBusy decides when it is seen.
  progress_->set_no_show_all(true);
  // The order of the add_overlay calls is also the Tab order after the form and the runner:
  // progress box, footer, build line.
  body->add_overlay(*progress_);

  auto* footerLeft = new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10);
  parts_.emplace_back(footerLeft);
  footer_ = footerLeft;
  footerLeft->set_halign(Gtk::ALIGN_START);
  footerLeft->set_valign(Gtk::ALIGN_END);
  footerLeft->set_margin_start(20);
  footerLeft->set_margin_bottom(10);
  // Asked anew at each call, so the language follows the locale model; it captures the page, which
  // has to outlive the widgets that use it.
  auto language = [this] { return textsAt(position_)->languageCode(); };
  auto* about = new KivAbout(title, language);
  parts_.emplace_back(about);
  footerLeft->pack_start(*about, false, false);
  auto* packagePage = new KivParcelryPage(kivSystemUriOpener(*this));
  parts_.emplace_back(packagePage);
  footerLeft->pack_start(*packagePage, false, false);
  auto* feedback = new FeedbackButton();
  feedback_ = feedback;
  parts_.emplace_back(feedback);
  footerLeft->pack_start(*feedback, false, false);
  if (auto* footer = KivProvider<FooterWidgetsBuilder>::maybeOf(position);
      footer && footer->builder) {
    if (Gtk::Widget* part = footer->builder(position)) footerLeft->pack_start(*part, false, false);
  }
  body->add_overlay(*footerLeft);
  // Static, so the timers outlive each page's build line, which only gets a pointer to them.
  static KivGlibTimers versionTimers;
  auto* buildLine = new KivBuildVersionText(
      {.timers = &versionTimers, .openUri = kivSystemUriOpener(*this), .language = language});
  parts_.emplace_back(buildLine);
  buildLine->set_halign(Gtk::ALIGN_END);
  buildLine->set_valign(Gtk::ALIGN_END);
  buildLine->set_margin_end(20);
  buildLine->set_margin_bottom(10);
  body->add_overlay(*buildLine);

  auto* scaffold = new KivScaffold(KivProvider<KivScaffoldModel>::of(position), *appBar, *body);
  parts_.emplace_back(scaffold);
  pack_start(*scaffold, true, true);
  // The page is the application's screen: it and its frame bear its title.
  get_accessible()->set_name(title);
  scaffold->get_accessible()->set_name(title);
  // The visible change waits until the event is over. The step is tied to alive_ because the page
  // may be destroyed before it runs.
  listeners_.emplace_back(
      &busy, busy.addListener([this] { afterEvent(alive_, [this] { followBusy(); }); }));
  listeners_.emplace_back(&locale, locale.addListener([this] { relabel(); }));
  show_all();
  // The listeners report only later changes, so the busy state and the accessible names are set
  // once by hand.
  followBusy();
  relabel();
}

// Runs within the locale model's notification. The progress box is left out, as followBusy names
// it again whenever the busy state changes.
void SimpleRunnerPage::relabel() {
  const auto texts = textsAt(position_);
  appBar_->get_accessible()->set_name(texts->header());
  body_->get_accessible()->set_name(texts->content());
  footer_->get_accessible()->set_name(texts->footer());
}

// Destroys the parts newest first: the scaffold goes before the body and the app bar it shows, and
// the language row goes last. The vector's own destructor does not promise that order.
SimpleRunnerPage::~SimpleRunnerPage() {
  *alive_ = false;
  while (!parts_.empty()) parts_.pop_back();
  // The providers can outlive the page, and these callbacks hold its bare pointer.
  for (auto [notifier, id] : listeners_) notifier->removeListener(id);
}

void SimpleRunnerPage::followBusy() {
  const bool busy = KivProvider<BusyProvider>::of(position_).busy();
  // Named before it is shown, in the language of the moment.
  progress_->relabel(*textsAt(position_));
  progress_->set_visible(busy);
  if (busy) progress_->show_all();
  // With the picker disabled during a run, the operator cannot change the language there while the
  // progress box is up.
  localePicker_->update({.disabled = busy});
}

// Newest first, as in SimpleRunnerPage: the scaffold goes before the animation and the app bar it
// shows.
EmptyPage::~EmptyPage() {
  while (!parts_.empty()) parts_.pop_back();
}

EmptyPage::EmptyPage(KivBuildContext& position, const std::string& title)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  auto* appBar = new KivAppBar(*titleRow(title, parts_));
  parts_.emplace_back(appBar);
  auto* waiting = new KivTetrisAnimation();
  parts_.emplace_back(waiting);
  waiting->set_halign(Gtk::ALIGN_CENTER);
  waiting->set_valign(Gtk::ALIGN_CENTER);
  // Read once: this page has no locale listener, so the name keeps the language it was built with.
  waiting->get_accessible()->set_name(textsAt(position)->starting());
  auto* scaffold = new KivScaffold(KivProvider<KivScaffoldModel>::of(position), *appBar, *waiting);
  parts_.emplace_back(scaffold);
  pack_start(*scaffold, true, true);
  show_all();
}
