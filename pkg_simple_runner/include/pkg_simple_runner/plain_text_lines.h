#pragma once

#include <string>
#include <vector>

#include "pkg_widgets/kiv_log_info.h"

// The log lines of a plain-text message on the runner port, one per piece
// between line feeds (an empty piece too). Plain text is always an info line,
// whatever words it holds: errors and warnings travel as log lines of their
// own severity (a report of a created file whose path holds "Error" is no
// error). A piece that starts with "#" is bold. The text stays whole.
std::vector<KivLogInfo> plainTextLogLines(const std::string& message);
