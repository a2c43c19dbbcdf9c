// Objects handed to the caller as integer handles. Numbers count up per table
// and are never given out twice, so a stale handle is an error rather than
// someone else's object.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {

template <class T>
class HandleTable {
 public:
  explicit HandleTable(std::string kind) : kind_(std::move(kind)) {}

  int add(std::unique_ptr<T> object) {
    const int handle = next_++;
    objects_.emplace(handle, std::move(object));
    return handle;
  }

  T& get(int handle) const {
    auto it = objects_.find(handle);
    if (it == objects_.end())
      throw EngineError(kErrHandle,
                        "Handle " + intText(handle) + " is not a valid " + kind_ + " handle");
    return *it->second;
  }

  T* find(int handle) const {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }

  void remove(int handle) {
    get(handle);
    objects_.erase(handle);
  }

  // Ordered by handle, so iteration follows creation order.
  const std::map<int, std::unique_ptr<T>>& all() const { return objects_; }
  void clear() { objects_.clear(); }

 private:
  std::string kind_;
  int next_ = 1;
  std::map<int, std::unique_ptr<T>> objects_;
};

}  // namespace pdfengine
