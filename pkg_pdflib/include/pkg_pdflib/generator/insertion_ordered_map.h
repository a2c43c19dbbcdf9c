#pragma once

#include <tsl/ordered_map.h>

// A map that iterates in the order its keys were first entered; entering a
// key again keeps its place, erasing one keeps the order of the others.
template <class Key, class Value>
using InsertionOrderedMap = tsl::ordered_map<Key, Value>;
