#pragma once

#include <gio/gio.h>

extern "C" GResource* kiv_icons_data_get_resource(void);
extern "C" void kiv_icons_data_register_resource(void);

// The glyph fonts and the licences built into the library (data/, see
// kiv_icons.gresource.xml), under "/kiv/icons/"; made ready at first use.
inline GResource* kivIconsData() {
  static GResource* const resource = [] {
    kiv_icons_data_register_resource();
    return kiv_icons_data_get_resource();
  }();
  return resource;
}
