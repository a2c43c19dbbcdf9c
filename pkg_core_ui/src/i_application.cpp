/*
 * Checks the navigator's context before the provider lookup, which needs a context to dereference.
 */
#include "pkg_core_ui/i_application.h"

#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_provider.h"

IApplication* kivApplicationFromNavigator() {
  KivBuildContext* navigator = navigatorKey().currentContext();
  return navigator ? KivProvider<IApplication>::maybeOf(*navigator) : nullptr;
}
