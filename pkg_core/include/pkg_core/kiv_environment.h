#pragma once

#include <string>

#include "pkg_core/file_values.h"

// The package server's address without a trailing "/": PUBLISH_TO of the
// build tools' environment file, found from the working folder upwards, else
// the build's default. Read once per thread; a failed read is tried again.
const std::string& kPackageServerUrl();

// The value of PUBLISH_TO in the environment file named by `file` (a bare
// file name), looked for in the working folder and every folder above it.
// A file whose trimmed text is "{...}" is read as a JSON object (invalid JSON
// throws nlohmann::json::parse_error); without that key it is read as
// KEY=value lines laid over the process environment. Without a file, or
// without a non-empty value, the build's default.
std::string stringFromEnvironment(const File& file);

// The build's default address: the build-time PUBLISH_TO, else the built-in one.
std::string defaultPackageServerUrl();
