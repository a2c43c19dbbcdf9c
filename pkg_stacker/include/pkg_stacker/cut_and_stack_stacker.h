#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "pkg_stacker/media_source.h"
#include "pkg_stacker/media_target.h"
#include "pkg_stacker/stack.h"
#include "pkg_stacker/stack_descriptor.h"

// Follows a stacker run; every handler does nothing unless overridden.
class IStackerListener {
 public:
  virtual ~IStackerListener() = default;
  virtual void onStackerStarted() {}
  virtual void onStackerFailed() {}
  virtual void onStackerReady() {}
};

// Deals single-page items onto pages of several slots so that the printed
// pile, cut apart and laid slot pile on slot pile, gives the items in order;
// then drives a media target page by page, block by block.
class CutAndStackStacker {
 public:
  class Builder {
   public:
    template <typename T>
    Builder& addMediaSources(const std::function<std::shared_ptr<IMediaSource>(const T&)>& map,
                             const std::vector<T>& items) {
      for (const auto& item : items) mediaSources_.push_back(map(item));
      return *this;
    }
    Builder& addMediaSource(std::shared_ptr<IMediaSource> source) {
      mediaSources_.push_back(std::move(source));
      return *this;
    }
    // Replaces every source by one source per page of it.
    Builder& doFlattenMediaSources();
    Builder& setMediaTarget(std::shared_ptr<IMediaTarget> target) {
      mediaTarget_ = std::move(target);
      return *this;
    }
    Builder& setStackDescriptor(std::shared_ptr<StackDescriptor> descriptor) {
      stackDescriptor_ = std::move(descriptor);
      return *this;
    }
    const MediaSourceList& mediaSources() const { return mediaSources_; }
    std::unique_ptr<CutAndStackStacker> build();

   private:
    MediaSourceList mediaSources_;
    std::shared_ptr<IMediaTarget> mediaTarget_;
    std::shared_ptr<StackDescriptor> stackDescriptor_;
  };

  static Builder builder() { return {}; }

  // Computes the stacks and drives the target; a stacker runs once.
  CutAndStackStacker& run();

  const MediaSourceList& getMediaSources() const { return mediaSources_; }
  const std::shared_ptr<IMediaTarget>& getMediaTarget() const { return mediaTarget_; }
  const std::shared_ptr<StackDescriptor>& getStackDescriptor() const { return stackDescriptor_; }
  const std::vector<Stack>& stacks() const { return stacks_; }
  void addListener(IStackerListener* listener) { listeners_.push_back(listener); }

 private:
  CutAndStackStacker(MediaSourceList sources, std::shared_ptr<IMediaTarget> target,
                     std::shared_ptr<StackDescriptor> descriptor)
      : mediaSources_(std::move(sources)),
        mediaTarget_(std::move(target)),
        stackDescriptor_(std::move(descriptor)) {}

  void checkMediaSources();
  void computeStacks();
  void driveTarget();
  void checkAllSourcesProcessed(int expected);

  MediaSourceList mediaSources_;
  std::shared_ptr<IMediaTarget> mediaTarget_;
  std::shared_ptr<StackDescriptor> stackDescriptor_;
  std::vector<IStackerListener*> listeners_;
  std::vector<Stack> stacks_;
  bool hasRun_ = false;
};
