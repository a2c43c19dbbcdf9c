#include "ui_engine/toolkit_language.h"

#include <glib.h>
#include <libintl.h>

#include <clocale>
#include <cstring>

namespace ui_engine {

void useToolkitLanguage(const std::string& language) {
  // Under the plain "C" locale no message catalogue is read, whatever
  // LANGUAGE asks for; its UTF-8 form reads them and changes nothing else.
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages != nullptr &&
      (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  g_setenv("LANGUAGE", language.c_str(), TRUE);
  // Translations already looked up are cached until the catalogues are
  // declared changed, which setting the text domain again does.
  textdomain(textdomain(nullptr));
}

}  // namespace ui_engine
