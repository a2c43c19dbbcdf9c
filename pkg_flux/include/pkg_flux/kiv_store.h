#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "pkg_flux/kiv_action.h"
#include "pkg_rate_limit/kiv_stream.h"

// Shared state that changes in reaction to actions and announces each change
// on its change stream, whose events are the store itself.
class KivStore {
 public:
  using Transformer = std::function<KivStream<KivStore*>(KivStream<KivStore*>)>;

  // The change stream is the store's own events passed through `transformer`.
  explicit KivStore(const Transformer& transformer);
  virtual ~KivStore() = default;
  KivStore(const KivStore&) = delete;
  KivStore& operator=(const KivStore&) = delete;

  // The change stream; it takes one listener. A change is delivered only
  // while the stream is listened to: nothing is kept for a later listener.
  const KivStream<KivStore*>& changes() const { return *changes_; }

  // Announces a change.
  void trigger();

  // Listens to `action`: each payload runs `onAction`, then `trigger`. The
  // registration lasts as long as the action; once the store is gone it does
  // nothing.
  template <typename... Payload, typename OnAction>
  void triggerOnActionV2(KivAction<Payload...>& action, OnAction onAction) {
    std::weak_ptr<bool> alive = alive_;
    action.listen([this, alive, onAction](const Payload&... payload) {
      if (alive.expired()) return;
      onAction(payload...);
      trigger();
    });
  }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<bool> listened_ = std::make_shared<bool>(false);
  KivStreamController<KivStore*> streamController_;
  std::optional<KivStream<KivStore*>> changes_;
};
