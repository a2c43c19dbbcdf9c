/*
 * Chains provider entries into one path of positions: each is placed below the position the
 * previous one returned, so a later provider can look up the values of earlier ones while creating
 * its own.
 */
#include "pkg_state_management/kiv_provider.h"

namespace {

// Stands in for the members of an empty list.
struct NullProvider {};

}  // namespace

KivBuildContext& KivMultiProvider::place(KivBuildContext& parent,
                                         const std::vector<KivProviderEntry>& providers) {
  if (providers.empty()) {
    return KivProvider<NullProvider>::place(
        parent, {.create = [](KivBuildContext&) { return std::make_shared<NullProvider>(); }});
  }
  KivBuildContext* position = &parent;
  for (const KivProviderEntry& provider : providers) position = &provider(*position);
  return *position;
}
