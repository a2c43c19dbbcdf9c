/*
 * Keeps the tree of positions in step with the builds that make it. A pass opens with beginBuild;
 * each request for a child then takes over a child of the previous build with the same kind or
 * makes a new one, and endBuild unmounts what was not asked for again. Between passes,
 * markNeedsBuild hands a position to the frame scheduler, which later calls rebuild. Leaving the
 * tree is final, since nothing sets the mounted flag again.
 */
#include "pkg_state_management/kiv_build_context.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

#include "pkg_state_management/kiv_frame_scheduler.h"

namespace {

// The root's kind: no part makes a position of this type.
struct KivRoot {};

}  // namespace

std::string kivTypeName(std::type_index type) {
  int status = 0;
  // __cxa_demangle allocates the text with malloc, hence std::free as the deleter. When it fails,
  // the raw type name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

KivBuildContext::KivBuildContext(KivBuildContext* parent, std::type_index kind,
                                 KivFrameScheduler* scheduler)
    : parent_(parent),
      kind_(kind),
      depth_(parent ? parent->depth_ + 1 : 0),
      scheduler_(scheduler) {}

KivBuildContext::~KivBuildContext() {
  unmount();
}

std::shared_ptr<KivBuildContext> KivBuildContext::createRoot(KivFrameScheduler& scheduler) {
  return std::shared_ptr<KivBuildContext>(
      new KivBuildContext(nullptr, typeid(KivRoot), &scheduler));
}

std::shared_ptr<KivBuildContext> KivBuildContext::childShared(std::type_index kind) {
  if (!mounted_) throw std::logic_error("A position that left the tree gets no children");
  // Outside a pass nothing is matched with older children: two requests for one kind give two
  // positions.
  if (!building_) {
    children_.push_back(
        std::shared_ptr<KivBuildContext>(new KivBuildContext(this, kind, scheduler_)));
    return children_.back();
  }
  std::shared_ptr<KivBuildContext> position;
  // The search only goes forward from the last match, so reuse keeps the order. With old children
  // A, B, C and requests A, C, B, the first two are reused, B is made anew and the old B is
  // unmounted in endBuild.
  for (std::size_t i = cursor_; i < children_.size(); ++i) {
    if (children_[i] && children_[i]->kind_ == kind) {
      position = std::move(children_[i]);
      cursor_ = i + 1;
      break;
    }
  }
  if (!position) position.reset(new KivBuildContext(this, kind, scheduler_));
  built_.push_back(position);
  // Opens the child's pass along with its parent's, so a position without a KivBuildPass of its
  // own, such as a provider's, also finds its earlier children again.
  position->beginBuild();
  return position;
}

KivBuildContext& KivBuildContext::child(std::type_index kind) {
  return *childShared(kind);
}

void KivBuildContext::beginBuild() {
  needsBuild_ = false;
  // A part reached by its parent's build starts its own pass: one pass.
  if (building_) return;
  building_ = true;
  cursor_ = 0;
}

void KivBuildContext::endBuild() {
  if (!building_) return;
  building_ = false;
  for (const std::shared_ptr<KivBuildContext>& built : built_) built->endBuild();
  // The finished build becomes the child list. The old list keeps null entries where a child was
  // moved out for reuse; the others are unmounted, last first.
  std::vector<std::shared_ptr<KivBuildContext>> dropped =
      std::exchange(children_, std::exchange(built_, {}));
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
    if (*it) (*it)->unmount();
  }
}

void KivBuildContext::unmount() {
  if (!mounted_) return;
  mounted_ = false;
  needsBuild_ = false;
  if (building_) {
    building_ = false;
    // Children of the unfinished build first, as the latest made.
    for (std::shared_ptr<KivBuildContext>& built : built_) children_.push_back(std::move(built));
    built_.clear();
  }
  while (!children_.empty()) {
    std::shared_ptr<KivBuildContext> last = std::move(children_.back());
    children_.pop_back();
    if (last) last->unmount();
  }
  // The children are gone by now, so a consumer below has unsubscribed before a provider here
  // disposes its model. Handlers run newest first.
  std::vector<std::function<void()>> handlers = std::move(unmountHandlers_);
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
  rebuild_ = nullptr;
}

void KivBuildContext::onUnmount(std::function<void()> handler) {
  if (mounted_) unmountHandlers_.push_back(std::move(handler));
}

void KivBuildContext::setRebuild(std::function<void()> rebuild) {
  rebuild_ = std::move(rebuild);
}

void KivBuildContext::markNeedsBuild() {
  // The flag keeps a position from being queued twice; starting a build clears it.
  if (!mounted_ || !rebuild_ || needsBuild_) return;
  needsBuild_ = true;
  scheduler_->scheduleRebuild(*this);
}

void KivBuildContext::rebuild() {
  needsBuild_ = false;
  if (mounted_ && rebuild_) rebuild_();
}

void KivBuildContext::setHolder(Holder holder) {
  holder_ = std::move(holder);
}

const KivBuildContext::Holder* KivBuildContext::findHolder(std::type_index type) const {
  for (const KivBuildContext* at = this; at; at = at->parent_) {
    if (at->holder_ && at->holder_->type == type) return &*at->holder_;
  }
  return nullptr;
}

// Shared ownership keeps the position alive until endBuild, even if the build itself removes it
// from the tree.
KivBuildPass::KivBuildPass(KivBuildContext& position) : position_(position.shared_from_this()) {
  position_->beginBuild();
}

KivBuildPass::~KivBuildPass() {
  position_->endBuild();
}
