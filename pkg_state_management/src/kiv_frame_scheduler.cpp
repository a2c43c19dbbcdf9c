#include "pkg_state_management/kiv_frame_scheduler.h"

#include <algorithm>
#include <utility>

#include "pkg_state_management/kiv_build_context.h"

KivFrameScheduler::KivFrameScheduler(FrameRequest requestFrame)
    : requestFrame_(std::move(requestFrame)) {}

bool KivFrameScheduler::framePending() const {
  return !dirty_.empty() || !postFrame_.empty();
}

void KivFrameScheduler::scheduleRebuild(KivBuildContext& position) {
  bool wasPending = framePending();
  dirty_.push_back(position.weak_from_this());
  if (!wasPending && requestFrame_) requestFrame_();
}

void KivFrameScheduler::addPostFrameCallback(std::function<void()> callback) {
  bool wasPending = framePending();
  postFrame_.push_back(std::move(callback));
  if (!wasPending && requestFrame_) requestFrame_();
}

void KivFrameScheduler::buildFrame() {
  // A rebuild may ask for more rebuilds (of positions below it, or of ones
  // it made); they are built in the same frame.
  while (!dirty_.empty()) {
    std::vector<std::shared_ptr<KivBuildContext>> positions;
    for (const std::weak_ptr<KivBuildContext>& weak : std::exchange(dirty_, {})) {
      if (std::shared_ptr<KivBuildContext> position = weak.lock()) positions.push_back(position);
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [](const auto& a, const auto& b) { return a->depth() < b->depth(); });
    for (const std::shared_ptr<KivBuildContext>& position : positions) {
      // A parent's build of this frame has built it already.
      if (position->needsBuild()) position->rebuild();
    }
  }
}

void KivFrameScheduler::finishFrame() {
  std::vector<std::function<void()>> callbacks = std::exchange(postFrame_, {});
  for (std::function<void()>& callback : callbacks) callback();
}

void KivFrameScheduler::runFrame() {
  buildFrame();
  finishFrame();
}
