#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "pkg_state_management/kiv_consumer.h"

// Builds a screen part from a value selected from a provided model, and
// rebuilds it only when the selection changes (by ==). The first reading only
// records the selection. A change reaches the selector through
// `futureWrapper`, like a consumer's: the rebuild happens in the next frame,
// and `onChange` receives the previous and the new selection when the change
// is applied. Without a builder the selector yields an empty `Product`.
template <class Product, class A, class S>
class KivSelector {
 public:
  struct Options {
    std::function<S(A& value)> selector = {};  // required
    std::function<Product(KivBuildContext& position, A& value, const S& selection)> builder = {};
    std::function<void(const S& previous, const S& next)> onChange = {};
  };
  using Show = std::function<void(Product product)>;

  static Product place(KivBuildContext& parent, Options options, Show show = {});

 private:
  struct State {
    std::weak_ptr<KivBuildContext> position;
    Options options;
    Show show;
    A* value = nullptr;
    KivChangeNotifier::ListenerId listener = 0;
    long changeCounter = -1;
    long rebuildSignal = -1;
    std::optional<S> previous;
    std::optional<S> select;

    void readDependencies(KivBuildContext& at);
    void onChange();
    void takeSelection(S next);
    Product build(KivBuildContext& at);
  };
};

// ---------------------------------------------------------------------------

template <class Product, class A, class S>
Product KivSelector<Product, A, S>::place(KivBuildContext& parent, Options options, Show show) {
  KivBuildContext& position = parent.child(typeid(KivSelector));
  bool created = false;
  State& state = position.state<State>([&] {
    created = true;
    return new State();
  });
  state.options = std::move(options);
  state.show = std::move(show);
  if (created) {
    state.position = position.weak_from_this();
    state.changeCounter = 0;
    position.onUnmount([&state] { kiv_detail::unsubscribe(state.value, state.listener); });
    position.setRebuild([&state, &position] {
      Product product = state.build(position);
      if (state.show) state.show(std::move(product));
    });
  }
  state.readDependencies(position);
  return state.build(position);
}

template <class Product, class A, class S>
void KivSelector<Product, A, S>::State::readDependencies(KivBuildContext& at) {
  A* next = &watch<A>(at);
  if (next == value) return;
  kiv_detail::unsubscribe(value, listener);
  value = next;
  listener = kiv_detail::subscribe(value, [this] { onChange(); });
  S selection = options.selector(*value);
  if (changeCounter == 0) {
    previous = selection;
    select = std::move(selection);
  } else if (selection != *previous) {
    takeSelection(std::move(selection));
  }
}

template <class Product, class A, class S>
void KivSelector<Product, A, S>::State::onChange() {
  S selection = options.selector(*value);
  if (selection == *previous) return;
  takeSelection(std::move(selection));
}

template <class Product, class A, class S>
void KivSelector<Product, A, S>::State::takeSelection(S next) {
  S old = std::move(*previous);
  previous = next;
  select = next;
  ++changeCounter;
  std::function<void()> after;
  if (options.onChange) {
    after = [onChange = options.onChange, old = std::move(old), next = std::move(next)] {
      onChange(old, next);
    };
  }
  kiv_detail::queueRebuild<State>(position, changeCounter, std::move(after));
}

template <class Product, class A, class S>
Product KivSelector<Product, A, S>::State::build(KivBuildContext& at) {
  KivBuildPass pass(at);
  if (!options.builder) return Product{};
  return options.builder(at, *value, *select);
}
