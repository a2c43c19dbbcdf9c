#pragma once

#include <string>

namespace ui_engine {

// Words the toolkit itself puts on screen (its file dialog, the menus of
// text fields) in `language`, a language code such as "nl" or "en", from the
// next dialog or menu on; the toolkit's words for which it holds no
// translation stay English. For the whole process: call it on the window's
// thread, first before any worker thread runs.
void useToolkitLanguage(const std::string& language);

}  // namespace ui_engine
