#pragma once

#include <optional>

// What one output page carries: its number of media slots.
class PageDescriptor {
 public:
  class Builder {
   public:
    Builder& setNumberOfMediaSlots(int slots) {
      slots_ = slots;
      return *this;
    }
    PageDescriptor build() const;

   private:
    std::optional<int> slots_;
  };

  static Builder builder() { return {}; }
  int getNumberOfMediaSlots() const { return numberOfMediaSlots_; }

 private:
  explicit PageDescriptor(int slots) : numberOfMediaSlots_(slots) {}
  int numberOfMediaSlots_;
};
