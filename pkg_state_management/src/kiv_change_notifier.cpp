/*
 * Calls the registered functions when a model changes, even if one of them alters the list
 * meanwhile. Ids come from a counter, so a function added twice has two registrations. After
 * disposal an added listener still gets an id but is not stored.
 */
#include "pkg_state_management/kiv_change_notifier.h"

#include <algorithm>
#include <utility>

KivChangeNotifier::ListenerId KivChangeNotifier::addListener(std::function<void()> listener) {
  ListenerId id = nextId_++;
  if (!disposed_) {
    listeners_.push_back({id, std::make_shared<std::function<void()>>(std::move(listener))});
  }
  return id;
}

void KivChangeNotifier::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
}

void KivChangeNotifier::notifyListeners() {
  if (disposed_ || listeners_.empty()) return;
  // A listener may add or remove listeners, or dispose the model.
  std::vector<Entry> snapshot = listeners_;
  // The live list decides whether an entry is still called. The snapshot's shared pointer keeps a
  // function alive while it removes itself.
  for (const Entry& entry : snapshot) {
    if (disposed_) return;
    bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Entry& e) { return e.id == entry.id; });
    if (stillListening) (*entry.listener)();
  }
}

void KivChangeNotifier::dispose() {
  if (disposed_) return;
  disposed_ = true;
  listeners_.clear();
}
