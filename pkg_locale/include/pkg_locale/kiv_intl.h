#pragma once

#include <optional>
#include <string>

// The process-wide locale of locale-aware formatting: a default locale that
// the locale model sets (none until then), and the system locale it falls
// back on. Safe to read from any thread.
namespace KivIntl {

std::optional<std::string> defaultLocale();
// None clears it.
void setDefaultLocale(std::optional<std::string> code);
// The system locale that formatting uses while no default is set: "en_US".
std::string systemLocale();

// The system's locale name as the environment gives it ("nl_NL.UTF-8"):
// LC_ALL, else LC_MESSAGES, else LANG, the first that is set and not empty.
// None when no one is.
std::optional<std::string> findSystemLocale();

}  // namespace KivIntl
