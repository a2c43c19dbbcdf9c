#pragma once

#include <functional>
#include <memory>
#include <vector>

class KivBuildContext;

// The frames of one screen tree. Positions that asked for a rebuild are
// rebuilt together in the next frame, parents before their children; the
// post-frame callbacks run once that frame has been drawn. The scheduler does
// not draw: its driver asks the windowing system for a frame when one is
// requested and calls `buildFrame` before the frame is painted and
// `finishFrame` after it (on GTK, the frame clock's update and after-paint
// phases); tests call `runFrame`.
class KivFrameScheduler {
 public:
  // Called whenever work waits for a frame; the driver then arranges one.
  using FrameRequest = std::function<void()>;

  explicit KivFrameScheduler(FrameRequest requestFrame);
  KivFrameScheduler(const KivFrameScheduler&) = delete;
  KivFrameScheduler& operator=(const KivFrameScheduler&) = delete;

  // Rebuilds `position` in the next frame (once, however often asked).
  void scheduleRebuild(KivBuildContext& position);
  // Runs `callback` once after the next frame has been drawn.
  void addPostFrameCallback(std::function<void()> callback);

  // Whether a rebuild or a post-frame callback waits for a frame.
  bool framePending() const;

  // Rebuilds the positions that asked for it, shallowest first; a position
  // that left the tree meanwhile is skipped.
  void buildFrame();
  // Runs the post-frame callbacks registered before this call; those
  // registered while they run wait for the next frame.
  void finishFrame();
  // buildFrame and finishFrame.
  void runFrame();

 private:
  FrameRequest requestFrame_;
  std::vector<std::weak_ptr<KivBuildContext>> dirty_;
  std::vector<std::function<void()>> postFrame_;
};
