/*
 * Refers weakly to a tree position, so a key does not keep its position alive.
 */
#include "pkg_state_management/kiv_navigator_key.h"

KivBuildContext* KivGlobalKey::currentContext() const {
  std::shared_ptr<KivBuildContext> position = position_.lock();
  // An unmounted position may still have an owner, so a successful lock alone is not enough.
  return position && position->mounted() ? position.get() : nullptr;
}

void KivGlobalKey::attach(KivBuildContext& position) {
  position_ = position.weak_from_this();
}

KivGlobalKey& navigatorKey() {
  thread_local KivGlobalKey key;
  return key;
}
