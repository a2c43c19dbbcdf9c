#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_state_management/kiv_build_context.h"
#include "pkg_state_management/kiv_change_notifier.h"

// Makes one value of type T reachable for every screen part below it. The
// value is created once per provider position, on its first build, and kept
// across rebuilds; `init` receives it right after. When the position leaves
// the tree and `dispose` is set, a value that is an observable model is
// disposed (a throwing dispose is logged at SEVERE on the "KivProvider"
// logger). Values owned elsewhere are provided with `dispose` false.
//
// Lookups are by exact type: a provider of a subclass of T does not answer
// for T.
template <class T>
class KivProvider {
 public:
  struct Options {
    // Required; must give a value.
    std::function<std::shared_ptr<T>(KivBuildContext& position)> create = {};
    std::function<void(T& value)> init = {};
    bool dispose = true;
  };

  // Places the provider below `parent` and gives the position under which
  // its child is built (`position.child(...)`). Throws std::logic_error when
  // `create` gives no value.
  static KivBuildContext& place(KivBuildContext& parent, Options options);

  // The value of the nearest provider of T at or above `position`. Throws
  // std::runtime_error "Provider <T> not found." when there is none.
  static T& of(const KivBuildContext& position);
  // The same, or null when there is none.
  static T* maybeOf(const KivBuildContext& position);

 private:
  struct State {
    std::shared_ptr<T> value;
    bool dispose = true;
    void end();
  };
};

// `watch<T>`: the provided T for a part that rebuilds with it. Throws
// std::runtime_error "Provider not found: <T>" when no provider of T is above.
template <class T>
T& watch(const KivBuildContext& position);

// One member of a KivMultiProvider: places itself below a position and gives
// the position for the next member.
using KivProviderEntry = std::function<KivBuildContext&(KivBuildContext& parent)>;

template <class T>
KivProviderEntry kivProviderEntry(typename KivProvider<T>::Options options) {
  return [options = std::move(options)](KivBuildContext& parent) -> KivBuildContext& {
    return KivProvider<T>::place(parent, options);
  };
}

// Nests providers, the first outermost, and gives the position of the
// innermost, under which the inner screen is built. An empty list still
// places one (empty) provider, so the nesting has the same shape.
namespace KivMultiProvider {
KivBuildContext& place(KivBuildContext& parent, const std::vector<KivProviderEntry>& providers);
}

// A value owned elsewhere, for a provider with `dispose` false.
template <class T>
std::shared_ptr<T> kivBorrowed(T& value) {
  return std::shared_ptr<T>(std::shared_ptr<T>(), &value);
}

// ---------------------------------------------------------------------------

template <class T>
KivBuildContext& KivProvider<T>::place(KivBuildContext& parent, Options options) {
  KivBuildContext& position = parent.child(typeid(KivProvider<T>));
  bool created = false;
  State& state = position.state<State>([&] {
    created = true;
    return new State();
  });
  if (created) {
    state.value = options.create ? options.create(position) : nullptr;
    if (!state.value) {
      throw std::logic_error("Provider " + kivTypeName(typeid(T)) + " created no value.");
    }
    state.dispose = options.dispose;
    position.setHolder({typeid(T), state.value});
    position.onUnmount([&state] { state.end(); });
    if (options.init) options.init(*state.value);
  }
  return position;
}

template <class T>
void KivProvider<T>::State::end() {
  if (!dispose) return;
  Logger& logger = Logger::get("KivProvider");
  if constexpr (std::is_base_of_v<KivChangeNotifier, T>) {
    try {
      value->dispose();
    } catch (const std::exception& error) {
      logger.severe(error.what());
    } catch (...) {
      logger.severe("Unknown exception");
    }
  }
}

template <class T>
T* KivProvider<T>::maybeOf(const KivBuildContext& position) {
  const KivBuildContext::Holder* holder = position.findHolder(typeid(T));
  return holder ? static_cast<T*>(holder->value.get()) : nullptr;
}

template <class T>
T& KivProvider<T>::of(const KivBuildContext& position) {
  if (T* value = maybeOf(position)) return *value;
  throw std::runtime_error("Provider " + kivTypeName(typeid(T)) + " not found.");
}

template <class T>
T& watch(const KivBuildContext& position) {
  if (T* value = KivProvider<T>::maybeOf(position)) return *value;
  throw std::runtime_error("Provider not found: " + kivTypeName(typeid(T)));
}
