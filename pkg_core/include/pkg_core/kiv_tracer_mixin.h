#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "pkg_core/kiv_logger.h"

// Developer log lines of a class on its own named logger. Each line starts
// with the calling class and method ("KivPaths.initHome"), or with a context
// that the caller gives. Nothing is built when the logger drops the level.
struct KivTraceText {
  std::optional<std::string> context = std::nullopt;
  std::optional<std::string> message = std::nullopt;
};

class KivTracerMixin {
 public:
  using TraceText = KivTraceText;

  // INFO: the context (or the caller's name), then "(message)" when given.
  static void trace(Logger& logger, const TraceText& text = {},
                    std::source_location where = std::source_location::current());
  // INFO, FINEST and SEVERE: the caller's name, then "(message)".
  static void info(Logger& logger, std::string_view message,
                   std::source_location where = std::source_location::current());
  static void finest(Logger& logger, std::string_view message,
                     std::source_location where = std::source_location::current());
  static void error(Logger& logger, std::string_view message,
                    std::source_location where = std::source_location::current());

  // "Class.method" from a compiler's function signature such as
  // "void ns::Class::method(int)"; "<unknown>" when it names nothing.
  static std::string callerName(std::string_view functionSignature);
};
