/*
 * Writes dependency lists into the ordered map. DependencyList::toJson sorts pointers to its items
 * by sortKey, then has the free toJson add each one under its package name in a form chosen by its
 * kind. The map keeps insertion order, so the sort decides the written order.
 */
#include "pkg_manifest/dependency.h"

#include <algorithm>

namespace {

// An absent URI becomes the text "null", unlike an absent SDK name, which is written as a JSON
// null.
std::string textOrNull(const std::optional<UriReference>& uri) {
  return uri ? uri->toString() : "null";
}

}  // namespace

// The digit groups the kinds before the names count: hosted "0: zeta" sorts ahead of SDK "1:
// alpha".
std::string sortKey(const Dependency& dependency) {
  return std::visit(
      [](const auto& d) -> std::string {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, HostedDependency>) return "0: " + d.name;
        if constexpr (std::is_same_v<T, SdkDependency>) return "1: " + d.name;
        if constexpr (std::is_same_v<T, PathDependency>) return "2: " + d.name;
        return "4: " + d.name;
      },
      dependency);
}

void toJson(const Dependency& dependency, OrderedJson& map) {
  std::visit(
      [&map](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, HostedDependency>) {
          if (d.hosted.isPresent()) {
            map[d.name] = {{"hosted", d.hosted.value->toString()},
                           {"version", d.constraint.toString()}};
          } else {
            map[d.name] = d.constraint.toString();
          }
        } else if constexpr (std::is_same_v<T, SdkDependency>) {
          OrderedJson sdk = OrderedJson::object();
          sdk["sdk"] = d.sdk ? OrderedJson(*d.sdk) : OrderedJson(nullptr);
          map[d.name] = std::move(sdk);
        } else if constexpr (std::is_same_v<T, PathDependency>) {
          map[d.name] = {{"path", textOrNull(d.path)}};
        } else {
          // An empty ref or path counts as absent, so such a dependency still gets the short form
          // with just the URL.
          if (!d.ref.isPresent() && !d.path.isPresent()) {
            map[d.name] = {{"git", textOrNull(d.url)}};
          } else {
            OrderedJson git = OrderedJson::object();
            git["url"] = textOrNull(d.url);
            d.ref.toJson(git);
            d.path.toJson(git);
            map[d.name] = {{"git", std::move(git)}};
          }
        }
      },
      dependency);
}

void DependencyList::toJson(OrderedJson& map) const {
  if (!isPresent()) return;
  std::vector<const Dependency*> sorted;
  for (const auto& dependency : *value) sorted.push_back(&dependency);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Dependency* a, const Dependency* b) {
    return sortKey(*a) < sortKey(*b);
  });
  OrderedJson packages = OrderedJson::object();
  // The leading :: is needed because the member toJson hides the free one. A repeated name
  // overwrites the earlier entry.
  for (const auto* dependency : sorted) ::toJson(*dependency, packages);
  map[key] = std::move(packages);
}
