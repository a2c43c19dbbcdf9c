/*
 * Presents a PDF file to the stacker as pages addressed by a movable index. The builder collects
 * the path, the engine wrapper and, if known, the page count; build() checks them and calls the
 * private constructor. A count that was not given is looked up later, by the first method that
 * needs it.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "pkg_stacker/media_source.h"

class PdflibWrapper;

// A PDF file as a media source; its page count is read once, through the
// engine, the first time it is needed.
class PdfMediaSource : public IMediaSource {
 public:
  class Builder {
   public:
    Builder& setSource(std::filesystem::path source) {
      source_ = std::move(source);
      return *this;
    }
    Builder& setCount(int count) {
      count_ = count;
      return *this;
    }
    Builder& setDebugText(std::string text) {
      debugText_ = std::move(text);
      return *this;
    }
    Builder& setPdflibWrapper(PdflibWrapper* wrapper) {
      // Not owned: the wrapper must stay alive until the count has been read.
      wrapper_ = wrapper;
      return *this;
    }
    std::shared_ptr<PdfMediaSource> build() const;

   private:
    std::optional<std::filesystem::path> source_;
    // Negative means not yet known; 0 is a known count and is not read again.
    int count_ = -1;
    std::string debugText_;
    PdflibWrapper* wrapper_ = nullptr;
  };

  static Builder builder() { return {}; }

  int getIndex() const override { return index_; }
  int getCount() override;
  const std::filesystem::path& getSource() const override { return source_; }
  // May open the file to learn the count. With 3 pages, index 2 passes and 3 fails.
  bool isValid() override { return index_ < getCount(); }
  PdfMediaSource& doSeekTo(int index) override;
  std::shared_ptr<IMediaSource> copy() override;
  std::string toString() override;

 private:
  PdfMediaSource(std::filesystem::path source, int count, std::string debugText,
                 PdflibWrapper* wrapper)
      : debugText_(std::move(debugText)),
        source_(std::move(source)),
        count_(count),
        wrapper_(wrapper) {}

  std::string debugText_;
  std::filesystem::path source_;
  int index_ = 0;
  int count_;
  PdflibWrapper* wrapper_;
};
