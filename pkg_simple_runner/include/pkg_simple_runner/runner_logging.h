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
