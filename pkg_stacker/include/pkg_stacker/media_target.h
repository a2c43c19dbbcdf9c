#pragma once

#include <memory>

#include "pkg_stacker/media_source.h"
#include "pkg_stacker/stack_descriptor.h"

// The output side of a stacker: documents of pages of blocks.
class IMediaTarget {
 public:
  virtual ~IMediaTarget() = default;

  virtual IMediaTarget& doAdvanceDocument() = 0;
  virtual IMediaTarget& doBeginDocument() = 0;
  virtual IMediaTarget& doAdvancePageCount() = 0;
  virtual IMediaTarget& doBeginPage() = 0;
  virtual IMediaTarget& doPlaceBlock(const std::shared_ptr<IMediaSource>& source) = 0;
  virtual IMediaTarget& doEndPage() = 0;
  virtual IMediaTarget& doEndDocument() = 0;
  // Takes the descriptor shared with the stacker and resets the placed count.
  virtual IMediaTarget& setStackDescriptor(std::shared_ptr<StackDescriptor> descriptor) = 0;

  virtual bool inDocument() const = 0;
  // How many valid sources were placed.
  virtual int placedCount() const = 0;
  virtual const std::shared_ptr<StackDescriptor>& stackDescriptor() const = 0;
};
