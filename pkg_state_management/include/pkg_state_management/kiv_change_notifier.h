#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// An observable model: tells its listeners when it has changed. Listeners are
// called in the order they were added; a listener added while they are being
// told is first called at the next notification, one removed meanwhile is not
// called any more. After `dispose` the model never notifies again.
class KivChangeNotifier {
 public:
  using ListenerId = std::uint64_t;

  KivChangeNotifier() = default;
  virtual ~KivChangeNotifier() = default;
  KivChangeNotifier(const KivChangeNotifier&) = delete;
  KivChangeNotifier& operator=(const KivChangeNotifier&) = delete;

  // The id removes exactly this registration; adding one function twice
  // registers it twice.
  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);
  bool hasListeners() const { return !listeners_.empty(); }

  // Calls the listeners, unless the model is disposed.
  void notifyListeners();
  // The first call marks the model disposed and drops its listeners; later
  // calls do nothing.
  virtual void dispose();
  bool disposed() const { return disposed_; }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<std::function<void()>> listener;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  bool disposed_ = false;
};
