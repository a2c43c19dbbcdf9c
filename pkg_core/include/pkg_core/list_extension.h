#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pkg_core/kiv_errors.h"

namespace ListExtension {

// The elements of two lists interleaved, the first list's first: r0, o0, r1,
// o1, ...; when one is used up the rest of the other follows. The lists are
// read while the sequence is walked; a change of either length throws
// ConcurrentModificationError.
template <typename T>
class ZipSequence {
 public:
  ZipSequence(const std::vector<T>& first, const std::vector<T>& second)
      : first_(&first), second_(&second), firstSize_(first.size()), secondSize_(second.size()) {}

  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    iterator() = default;
    iterator(const ZipSequence* sequence, std::size_t position)
        : sequence_(sequence), position_(position) {}
    reference operator*() const { return sequence_->at(position_); }
    pointer operator->() const { return &sequence_->at(position_); }
    iterator& operator++() {
      ++position_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++position_;
      return before;
    }
    bool operator==(const iterator& other) const {
      sequence_->checkLengths();
      return position_ == other.position_;
    }

   private:
    const ZipSequence* sequence_ = nullptr;
    std::size_t position_ = 0;
  };

  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, firstSize_ + secondSize_); }
  std::vector<T> toList() const { return std::vector<T>(begin(), end()); }

 private:
  void checkLengths() const {
    if (first_->size() != firstSize_ || second_->size() != secondSize_) {
      throw ConcurrentModificationError();
    }
  }
  const T& at(std::size_t position) const {
    checkLengths();
    const std::size_t paired = 2 * std::min(firstSize_, secondSize_);
    if (position < paired)
      return position % 2 == 0 ? (*first_)[position / 2] : (*second_)[position / 2];
    const std::size_t rest = position - paired + paired / 2;
    return firstSize_ > secondSize_ ? (*first_)[rest] : (*second_)[rest];
  }

  const std::vector<T>* first_;
  const std::vector<T>* second_;
  std::size_t firstSize_;
  std::size_t secondSize_;
};

template <typename T>
ZipSequence<T> zip(const std::vector<T>& list, const std::vector<T>& other) {
  return ZipSequence<T>(list, other);
}

// The elements that occur more than once, each once, in the order of their
// second occurrences.
template <typename T, typename Hash = std::hash<T>>
std::vector<T> duplicates(const std::vector<T>& list) {
  std::unordered_set<T, Hash> seen;
  std::unordered_set<T, Hash> reported;
  std::vector<T> result;
  for (const T& element : list) {
    if (!seen.insert(element).second && reported.insert(element).second) {
      result.push_back(element);
    }
  }
  return result;
}

template <typename T>
std::optional<T> firstOrNull(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list.front();
}

}  // namespace ListExtension

namespace StringListExtension {

// Some element equals the text after both are lower-cased.
bool containsIgnoreCase(const std::vector<std::string>& list, std::string_view text);

}  // namespace StringListExtension
