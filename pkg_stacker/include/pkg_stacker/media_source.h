#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One item to stack: a page range of a file and, once flattened, one page
// of it.
class IMediaSource {
 public:
  virtual ~IMediaSource() = default;

  virtual int getIndex() const = 0;
  virtual int getCount() = 0;
  virtual const std::filesystem::path& getSource() const = 0;
  virtual bool isValid() = 0;
  bool isNotValid() { return !isValid(); }
  std::vector<int> getRange();
  virtual IMediaSource& doSeekTo(int index) = 0;
  virtual std::shared_ptr<IMediaSource> copy() = 0;
  virtual std::string toString() = 0;

  bool isFlattened() const { return flattened_; }
  void setFlattened(bool flattened) { flattened_ = flattened; }

 private:
  bool flattened_ = false;
};

using MediaSourceList = std::vector<std::shared_ptr<IMediaSource>>;
