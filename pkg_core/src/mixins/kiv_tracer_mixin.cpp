/*
 * Writes log lines that name the function they come from, using the caller's source location. The
 * level is tested before any text is put together, so a disabled level costs no string work.
 */
#include "pkg_core/kiv_tracer_mixin.h"

#include "pkg_core/string_extension.h"

namespace {

void logWithCaller(Logger& logger, Level level, std::string_view message,
                   const std::source_location& where) {
  if (!logger.isLoggable(level)) return;
  logger.log(level,
             KivTracerMixin::callerName(where.function_name()) + "(" + std::string(message) + ")");
}

}  // namespace

// For "void ns::Box<int, 2>::run(int)" the name starts at 5, the blank inside the angle brackets
// is skipped, and the "(" at 25 ends it; the result is "ns.Box<int, 2>.run".
std::string KivTracerMixin::callerName(std::string_view signature) {
  // The name ends at the parameter list: the first "(" outside template
  // arguments. It starts after the return type: the last blank before it,
  // again outside template arguments.
  int depth = 0;
  std::size_t nameStart = 0;
  std::size_t nameEnd = signature.size();
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const char ch = signature[i];
    if (ch == '<') ++depth;
    // A ">" with no open "<", as in "operator->", must not push the depth below zero.
    if (ch == '>' && depth > 0) --depth;
    if (depth > 0) continue;
    if (ch == ' ') nameStart = i + 1;
    if (ch == '(') {
      nameEnd = i;
      break;
    }
  }
  const std::string name = StringExtension::replaceAll(
      StringExtension::trim(signature.substr(nameStart, nameEnd - std::min(nameStart, nameEnd))),
      "::", ".");
  return name.empty() ? "<unknown>" : name;
}

// A given context replaces the caller's name, and the round brackets appear only when there is a
// message.
void KivTracerMixin::trace(Logger& logger, const TraceText& text, std::source_location where) {
  if (!logger.isLoggable(Level::INFO)) return;
  std::string line = text.context ? *text.context : callerName(where.function_name());
  if (text.message) line += "(" + *text.message + ")";
  logger.log(Level::INFO, line);
}

void KivTracerMixin::info(Logger& logger, std::string_view message, std::source_location where) {
  logWithCaller(logger, Level::INFO, message, where);
}

void KivTracerMixin::finest(Logger& logger, std::string_view message, std::source_location where) {
  logWithCaller(logger, Level::FINEST, message, where);
}

void KivTracerMixin::error(Logger& logger, std::string_view message, std::source_location where) {
  logWithCaller(logger, Level::SEVERE, message, where);
}
