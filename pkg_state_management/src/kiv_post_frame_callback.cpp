/*
 * Ties a callback to a position through a weak reference that is checked after the frame. That
 * frame's builds are over by then, so the rebuild asked for here falls into the following one.
 */
#include "pkg_state_management/kiv_post_frame_callback.h"

#include <memory>
#include <utility>

#include "pkg_state_management/kiv_frame_scheduler.h"

void kivPostFrameCallback(KivBuildContext& position, std::function<void()> callback) {
  position.scheduler().addPostFrameCallback(
      [weak = position.weak_from_this(), callback = std::move(callback)] {
        std::shared_ptr<KivBuildContext> at = weak.lock();
        if (!at || !at->mounted()) return;
        callback();
        at->markNeedsBuild();
      });
}
