/*
 * Makes random version 4 UUIDs as 36-character lower-case text, through one factory per thread.
 */
#include "pkg_core/kiv_uuid_factory.h"

#include <uuid/uuid.h>

KivUuidFactory& KivUuidFactory::instance() {
  thread_local KivUuidFactory factory;
  return factory;
}

std::string KivUuidFactory::v4() const {
  uuid_t uuid;
  uuid_generate_random(uuid);
  char text[37];
  uuid_unparse_lower(uuid, text);
  return std::string(text, 36);
}
