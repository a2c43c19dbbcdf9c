#pragma once

#include <memory>

#include "pkg_state_management/kiv_build_context.h"

// A key through which code without a tree position of its own (event
// handlers, the crash handler) reaches a known position of the screen tree
// and looks providers up from there.
class KivGlobalKey {
 public:
  // The position the key is attached to; null before that, and once the
  // position has left the tree.
  KivBuildContext* currentContext() const;
  // Attaches the key to `position`, replacing an earlier one.
  void attach(KivBuildContext& position);

 private:
  std::weak_ptr<KivBuildContext> position_;
};

// The key of the window's navigator, one per (user-interface) thread; the
// application shell attaches it to the navigator's position.
KivGlobalKey& navigatorKey();
