#pragma once

#include <string>
#include <vector>

#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_widgets/kiv_log_info.h"

// The log lines of a plain-text message on the runner port, one per piece
// between line feeds (an empty piece too). A piece is an error when the
// message starts with the texts' error word or the piece contains it; it is
// bold when it is an error or starts with "#". The text stays whole.
std::vector<KivLogInfo> plainTextLogLines(const std::string& message,
                                          const SimpleRunnerText& texts);
