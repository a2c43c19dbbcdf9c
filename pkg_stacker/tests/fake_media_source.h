/*
 * Gives the stacker tests a source that is pure index arithmetic. Nothing here opens a file, so
 * the path ("item7" for id 7) need not exist. Seeking is unchecked, and a position at or past the
 * count makes the source invalid.
 */
#pragma once

#include "pkg_core/number_text.h"
#include "pkg_stacker/media_source.h"

// A media source of a known number of pages, named by a number so that
// tests can see which item went where.
class FakeMediaSource : public IMediaSource {
 public:
  FakeMediaSource(int id, int count) : id_(id), count_(count), file_("item" + intToText(id)) {}

  int id() const { return id_; }
  int getIndex() const override { return index_; }
  int getCount() override { return count_; }
  const std::filesystem::path& getSource() const override { return file_; }
  bool isValid() override { return index_ < count_; }
  IMediaSource& doSeekTo(int index) override {
    index_ = index;
    return *this;
  }
  std::shared_ptr<IMediaSource> copy() override {
    // A new object starts at index 0, so position and flattened flag are carried over by hand;
    // later seeks on either object leave the other alone.
    auto copy = std::make_shared<FakeMediaSource>(id_, count_);
    copy->doSeekTo(index_);
    copy->setFlattened(isFlattened());
    return copy;
  }
  std::string toString() override { return "FakeMediaSource [id=" + intToText(id_) + "]"; }

 private:
  int id_;
  int count_;
  std::filesystem::path file_;
  int index_ = 0;
};

inline MediaSourceList fakeSources(int n) {
  MediaSourceList sources;
  for (int i = 0; i < n; ++i) sources.push_back(std::make_shared<FakeMediaSource>(i, 1));
  return sources;
}
