#pragma once

#include <functional>

#include "pkg_state_management/kiv_build_context.h"

// Runs `callback` once after the next frame has been drawn, and then rebuilds
// `position`; does neither when the position has left the tree by then.
void kivPostFrameCallback(KivBuildContext& position, std::function<void()> callback);
