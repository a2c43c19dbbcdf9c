#pragma once

#include <nlohmann/json.hpp>

// The in-memory JSON form of document scripts. Keys keep their insertion
// order: the order of a token's keys is part of the script format.
using ScriptJson = nlohmann::ordered_json;
