#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

class KivFrameScheduler;

// A position in the screen tree: where a screen part is built, what it looks
// providers up from (towards the root) and what owns the part's state.
//
// Positions are made by their parent with `child(kind)`. While a position is
// being built (see KivBuildPass), `child` hands out its existing children
// again: the next one of the same kind, looking forward from the last one
// handed out, so states (a provider's value, a consumer's subscription)
// survive rebuilds, also when a part is added or left out before them.
// Children not handed out again by the end of the build leave the tree.
// Outside a build, `child` always adds a new position.
//
// A position leaves the tree (`unmount`) when its parent's build drops it, when
// its parent leaves, or when its owner ends it; its children leave first, the
// latest made first, then its own end handlers run in reverse order of
// registration. A position that left never comes back.
class KivBuildContext : public std::enable_shared_from_this<KivBuildContext> {
 public:
  // The root of a screen tree, whose frames `scheduler` drives. The
  // scheduler must outlive the tree.
  static std::shared_ptr<KivBuildContext> createRoot(KivFrameScheduler& scheduler);
  ~KivBuildContext();
  KivBuildContext(const KivBuildContext&) = delete;
  KivBuildContext& operator=(const KivBuildContext&) = delete;

  // A child position of the given kind (see above). Throws std::logic_error
  // when this position has left the tree.
  KivBuildContext& child(std::type_index kind);
  std::shared_ptr<KivBuildContext> childShared(std::type_index kind);

  KivBuildContext* parent() const { return parent_; }
  std::type_index kind() const { return kind_; }
  std::size_t depth() const { return depth_; }
  bool mounted() const { return mounted_; }
  KivFrameScheduler& scheduler() const { return *scheduler_; }

  // Ends this position and everything below it. Later calls do nothing.
  void unmount();
  // Runs `handler` when the position leaves the tree.
  void onUnmount(std::function<void()> handler);

  // The state object kept at this position, made by `make` on first use.
  // One state per position; asking for another type throws std::logic_error.
  template <class State, class Make>
  State& state(Make&& make);
  template <class State>
  State* existingState() const;

  // What rebuilds this position; set by the part that owns it.
  void setRebuild(std::function<void()> rebuild);
  // Rebuilds the position in the next frame; nothing when it left the tree
  // or has nothing to rebuild.
  void markNeedsBuild();
  // Runs the rebuild now (the frame scheduler calls it).
  void rebuild();
  bool needsBuild() const { return needsBuild_; }

  // The provided value of exactly `type` held at this position, if any.
  struct Holder {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  void setHolder(Holder holder);
  const Holder* holder() const { return holder_ ? &*holder_ : nullptr; }
  // The nearest holder of exactly `type` at or above this position.
  const Holder* findHolder(std::type_index type) const;

 private:
  friend class KivBuildPass;
  KivBuildContext(KivBuildContext* parent, std::type_index kind, KivFrameScheduler* scheduler);
  void beginBuild();
  void endBuild();

  KivBuildContext* parent_;
  std::type_index kind_;
  std::size_t depth_;
  KivFrameScheduler* scheduler_;
  bool mounted_ = true;
  bool needsBuild_ = false;
  bool building_ = false;
  // While building: children_ holds the children of the last build not yet
  // handed out again (null where one was), cursor_ the place to look from;
  // built_ the children of this build, in order.
  std::size_t cursor_ = 0;
  std::vector<std::shared_ptr<KivBuildContext>> children_;
  std::vector<std::shared_ptr<KivBuildContext>> built_;
  std::vector<std::function<void()>> unmountHandlers_;
  std::function<void()> rebuild_;
  std::optional<Holder> holder_;
  std::type_index stateType_{typeid(void)};
  std::shared_ptr<void> state_;
};

// Builds a position: from its start, `child` reuses the position's children
// in order; at its end, children that were not reused leave the tree, and so
// do, recursively, the unreused children of the reused ones.
class KivBuildPass {
 public:
  explicit KivBuildPass(KivBuildContext& position);
  ~KivBuildPass();
  KivBuildPass(const KivBuildPass&) = delete;
  KivBuildPass& operator=(const KivBuildPass&) = delete;

 private:
  std::shared_ptr<KivBuildContext> position_;
};

// The name of a type as written in the source ("KivLocaleModel").
std::string kivTypeName(std::type_index type);

template <class State, class Make>
State& KivBuildContext::state(Make&& make) {
  if (!state_) {
    state_ = std::shared_ptr<State>(make());
    stateType_ = typeid(State);
  } else if (stateType_ != typeid(State)) {
    throw std::logic_error("A position keeps one state: " + kivTypeName(stateType_) + ", not " +
                           kivTypeName(typeid(State)));
  }
  return *static_cast<State*>(state_.get());
}

template <class State>
State* KivBuildContext::existingState() const {
  if (!state_ || stateType_ != typeid(State)) return nullptr;
  return static_cast<State*>(state_.get());
}
