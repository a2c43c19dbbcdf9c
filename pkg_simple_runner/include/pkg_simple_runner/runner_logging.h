#pragma once

#include <functional>
#include <string>

// The process-wide printer of developer messages (standard error until the
// runner's logging is set up).
std::function<void(const std::string&)>& debugPrinter();

// The runner's logging: developer messages are discarded from now on, the
// root logger passes WARNING and above, and every record of a logger other
// than "KivLogViewer" goes to the debug printer as
// "<LEVEL>: <local time>: <logger>:<message>".
void initRunnerLogging();

// The year of a build text: "Build 2026-09-29 - 01:16:27" gives "2026".
std::string buildYear(const std::string& buildText);
