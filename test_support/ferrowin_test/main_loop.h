#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace ferrowin_test {

// Turns the default GLib main loop until `done` holds or `timeout` has
// passed; returns whether `done` holds. Needs no display.
inline bool turnMainLoopUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

}  // namespace ferrowin_test
