/*
 * Holds what the views show of a run: log lines, bread crumbs, the aborting flag and the port for
 * abort requests. Lines and crumbs are static, so all models in the process share them, while the
 * flag and the port belong to one model. A line goes both into a plain list and to the store;
 * questions about errors and warnings read the list and need not wait for the store.
 */
#include "pkg_simple_runner/worker_runner_model.h"

#include <algorithm>

#include "pkg_simple_runner/feedback_mail.h"

namespace {

std::vector<BreadCrumbItem>& crumbList() {
  static std::vector<BreadCrumbItem> crumbs;
  return crumbs;
}

// What the store will hold once its queued additions have run.
std::vector<KivLogInfo>& addedLines() {
  static std::vector<KivLogInfo> lines;
  return lines;
}

}  // namespace

WorkerRunnerModel::WorkerRunnerModel(const KivBuildVersion& buildVersion)
    : logHeader_(FeedbackMail::logHeader(buildVersion)) {}

KivLogViewerStore& WorkerRunnerModel::store() {
  // Declared before the store that uses it, so it is destroyed after the store.
  static KivGlibTimers timers;
  static KivLogViewerStore store(timers);
  return store;
}

const std::vector<BreadCrumbItem>& WorkerRunnerModel::crumbs() {
  return crumbList();
}

void WorkerRunnerModel::addCrumb(BreadCrumbItem item) {
  auto& crumbs = crumbList();
  crumbs.push_back(std::move(item));
  if (crumbs.size() > kMaxCrumbs) {
    // The ellipsis is put in once and stays in front; later overflows drop the oldest crumb behind
    // it. If the limit were 3, a b c d would become ... c d.
    if (!crumbs.front().ellipsis) crumbs.insert(crumbs.begin(), BreadCrumbItem{"...", true});
    while (crumbs.size() > kMaxCrumbs) crumbs.erase(crumbs.begin() + 1);
  }
  notifyListeners();
}

void WorkerRunnerModel::addLogInfo(const KivLogInfo& line) {
  addedLines().push_back(line);
  store().actions.add.call(line);
}

void WorkerRunnerModel::clear() {
  aborting_ = false;
  addedLines().clear();
  store().actions.clear.call();
  crumbList().clear();
  notifyListeners();
}

void WorkerRunnerModel::setAborting(bool value) {
  if (aborting_ == value) return;
  aborting_ = value;
  notifyListeners();
}

void WorkerRunnerModel::setAbortPort(std::optional<ui_engine::SendPort<AbortEvent>> port) {
  // Emptying an already empty port notifies nobody, whereas setting a port notifies even if one
  // was there.
  if (!port && !abortPort_) return;
  abortPort_ = std::move(port);
  notifyListeners();
}

bool WorkerRunnerModel::hasErrors() const {
  return !linesOf(ErrorSeverity::error).empty();
}

bool WorkerRunnerModel::hasWarnings() const {
  return !linesOf(ErrorSeverity::warning).empty();
}

std::vector<KivLogInfo> WorkerRunnerModel::linesOf(ErrorSeverity severity) const {
  std::vector<KivLogInfo> lines;
  std::copy_if(addedLines().begin(), addedLines().end(), std::back_inserter(lines),
               [severity](const KivLogInfo& line) { return line.severity() == severity; });
  return lines;
}
