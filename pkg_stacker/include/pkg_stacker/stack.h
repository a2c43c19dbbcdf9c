#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg_stacker/media_source.h"

// One output page of a stack: one entry per media slot, empty for an empty slot.
struct StackPage {
  std::vector<std::shared_ptr<IMediaSource>> blocks;
  std::string toString() const;
};

// A pile of pages that, cut along the slots and laid slot pile on slot pile,
// gives the items in order.
struct Stack {
  std::vector<StackPage> pages;
  std::string toString() const;
};
