#pragma once

#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "pkg_state_management/kiv_build_context.h"
#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_state_management/kiv_future_wrapper.h"
#include "pkg_state_management/kiv_provider.h"

// Builds a screen part from one to four provided models and rebuilds it when
// one of them notifies, and only then. A notification never rebuilds at once:
// it counts, the new count reaches the consumer through `futureWrapper`, and
// the rebuild happens in the next frame, so several notifications before a
// frame give one rebuild. The consumer is subscribed to exactly the models it
// read last; leaving the tree removes its subscriptions.
//
// `Product` is what a build yields (a widget on screen, a plain value in
// tests). `place` builds at once and returns the product; a later rebuild
// hands its product to `show`, which must replace the earlier one on screen.
// When the parent is built again, the consumer's position is reused: its
// subscriptions stay, and it builds again with the new builder and show.
template <class Product, class... Models>
class KivConsumer {
  static_assert(sizeof...(Models) >= 1 && sizeof...(Models) <= 4,
                "a consumer watches one to four models");

 public:
  using Builder = std::function<Product(KivBuildContext& position, Models&... values)>;
  using Show = std::function<void(Product product)>;

  static Product place(KivBuildContext& parent, Builder builder, Show show);

 private:
  struct State {
    std::weak_ptr<KivBuildContext> position;
    Builder builder;
    Show show;
    std::tuple<Models*...> values{};
    std::array<KivChangeNotifier::ListenerId, sizeof...(Models)> listeners{};
    long changeCounter = -1;
    long rebuildSignal = -1;

    void readDependencies(KivBuildContext& at);
    void unsubscribe();
    void onChange();
    Product build(KivBuildContext& at);
  };
};

// ---------------------------------------------------------------------------

namespace kiv_detail {

// The model's listener registration, when the value is an observable model.
template <class T>
KivChangeNotifier::ListenerId subscribe(T* value, std::function<void()> listener) {
  if constexpr (std::is_base_of_v<KivChangeNotifier, T>) {
    return value->addListener(std::move(listener));
  } else {
    return 0;
  }
}

template <class T>
void unsubscribe(T* value, KivChangeNotifier::ListenerId id) {
  if constexpr (std::is_base_of_v<KivChangeNotifier, T>) {
    if (value) value->removeListener(id);
  }
}

// Sets the rebuild signal of the state at `position` to `count` from the
// futureWrapper's drain, unless the position has left the tree or the
// signal already holds the count; then runs `after`.
template <class State>
void queueRebuild(std::weak_ptr<KivBuildContext> position, long count,
                  std::function<void()> after = {}) {
  futureWrapper([position = std::move(position), count, after = std::move(after)] {
    std::shared_ptr<KivBuildContext> at = position.lock();
    if (!at || !at->mounted()) return;
    State* state = at->existingState<State>();
    if (!state || state->rebuildSignal == count) return;
    state->rebuildSignal = count;
    at->markNeedsBuild();
    if (after) after();
  });
}

}  // namespace kiv_detail

template <class Product, class... Models>
Product KivConsumer<Product, Models...>::place(KivBuildContext& parent, Builder builder,
                                               Show show) {
  KivBuildContext& position = parent.child(typeid(KivConsumer));
  bool created = false;
  State& state = position.state<State>([&] {
    created = true;
    return new State();
  });
  state.builder = std::move(builder);
  state.show = std::move(show);
  if (created) {
    state.position = position.weak_from_this();
    position.onUnmount([&state] { state.unsubscribe(); });
    position.setRebuild([&state, &position] {
      Product product = state.build(position);
      if (state.show) state.show(std::move(product));
    });
  }
  state.readDependencies(position);
  return state.build(position);
}

template <class Product, class... Models>
void KivConsumer<Product, Models...>::State::readDependencies(KivBuildContext& at) {
  std::tuple<Models*...> next{&watch<Models>(at)...};
  if (next == values) return;
  unsubscribe();
  values = next;
  std::size_t index = 0;
  std::apply(
      [&](auto*... value) {
        ((listeners[index++] = kiv_detail::subscribe(value, [this] { onChange(); })), ...);
      },
      values);
}

template <class Product, class... Models>
void KivConsumer<Product, Models...>::State::unsubscribe() {
  std::size_t index = 0;
  std::apply([&](auto*... value) { (kiv_detail::unsubscribe(value, listeners[index++]), ...); },
             values);
}

template <class Product, class... Models>
void KivConsumer<Product, Models...>::State::onChange() {
  ++changeCounter;
  kiv_detail::queueRebuild<State>(position, changeCounter);
}

template <class Product, class... Models>
Product KivConsumer<Product, Models...>::State::build(KivBuildContext& at) {
  KivBuildPass pass(at);
  return std::apply([&](auto*... value) { return builder(at, *value...); }, values);
}
