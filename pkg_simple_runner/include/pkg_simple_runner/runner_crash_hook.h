#pragma once

#include <ostream>

#include "pkg_core/kiv_build_version.h"
#include "pkg_simple_runner/crash_reporter.h"

// Makes the crash reporter the hook for errors that escape the screens'
// handlers (the main loop's exception handlers): two lines on
// `errorOutput`, and a crash mail handed to `post` when the window's
// navigator reaches the feedback addresses. Replaces an earlier hook.
void installRunnerCrashHook(const KivBuildVersion& buildVersion, CrashReporter::MailPoster post,
                            std::ostream& errorOutput);
