#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pkg_stacker/media_target.h"

class GenericMediaTarget;

// Follows a media target; every handler does nothing unless overridden.
class IMediaTargetListener {
 public:
  virtual ~IMediaTargetListener() = default;
  virtual void onAdvanceDocument(const GenericMediaTarget&) {}
  virtual void onExpectedDocumentCount(const GenericMediaTarget&) {}
  virtual void onBeginDocument(const GenericMediaTarget&) {}
  virtual void onEndDocument(const GenericMediaTarget&) {}
  virtual void onAdvancePageCount(const GenericMediaTarget&) {}
  virtual void onBeginPage(const GenericMediaTarget&) {}
  virtual void onEndPage(const GenericMediaTarget&) {}
  virtual void onPlaceBlock(const GenericMediaTarget&, const IMediaSource&) {}
};

// The base of every media target: a state machine of documents, pages and
// blocks that counts them, holds a page to its slot count and a document to
// its page limit, and names each document through a callback. With automagic
// pagination it begins and ends pages and documents by itself.
class GenericMediaTarget : public IMediaTarget {
 public:
  using FilenameCallback = std::function<std::string(const GenericMediaTarget&)>;

  class Builder {
   public:
    virtual ~Builder() = default;
    Builder& setFilenameCallback(FilenameCallback callback) {
      filenameCallback_ = std::move(callback);
      return *this;
    }
    Builder& setStackDescriptor(std::shared_ptr<StackDescriptor> descriptor) {
      stackDescriptor_ = std::move(descriptor);
      return *this;
    }
    Builder& setAutomagicPagination() {
      automagicPagination_ = true;
      return *this;
    }
    // Checks the descriptor and asks the callback once, for document 0, that
    // it names a file. A subclass's builder calls it after its own checks.
    const Builder& validate() const;
    std::shared_ptr<GenericMediaTarget> build() const;

   private:
    friend class GenericMediaTarget;
    FilenameCallback filenameCallback_;
    std::shared_ptr<StackDescriptor> stackDescriptor_;
    bool automagicPagination_ = false;
  };

  explicit GenericMediaTarget(const Builder& builder);

  GenericMediaTarget& doAdvanceDocument() override;
  GenericMediaTarget& doBeginDocument() override;
  GenericMediaTarget& doAdvancePageCount() override;
  GenericMediaTarget& doBeginPage() override;
  GenericMediaTarget& doPlaceBlock(const std::shared_ptr<IMediaSource>& source) override;
  GenericMediaTarget& doEndPage() override;
  GenericMediaTarget& doEndDocument() override;
  GenericMediaTarget& setStackDescriptor(std::shared_ptr<StackDescriptor> descriptor) override;

  bool inDocument() const override { return inDocument_; }
  bool inPage() const { return inPage_; }
  int placedCount() const override { return placedCount_; }
  const std::shared_ptr<StackDescriptor>& stackDescriptor() const override {
    return stackDescriptor_;
  }
  // The 1-based numbers of the current document, page and last block.
  int documentCount() const { return documentCount_; }
  int pageCount() const { return pageCount_; }
  int blockCount() const { return blockCount_; }
  const std::filesystem::path& file() const { return file_; }
  bool automagicPagination() const { return automagicPagination_; }
  std::string filename() const { return filenameCallback_(*this); }
  std::string toString() const;

  void addListener(IMediaTargetListener* listener) { listeners_.push_back(listener); }

 private:
  void updateBlocks();
  void updatePages();
  template <typename Event>
  void dispatch(Event event) {
    for (auto* listener : listeners_) event(*listener);
  }

  FilenameCallback filenameCallback_;
  int expectedDocumentCount_ = 0;
  int documentCount_ = 0;
  int pageCount_ = 0;
  int blockCount_ = 0;
  std::filesystem::path file_;
  std::shared_ptr<StackDescriptor> stackDescriptor_;
  bool inPage_ = false;
  bool inDocument_ = false;
  int inUpdatePages_ = 0;
  bool automagicPagination_ = false;
  int placedCount_ = 0;
  std::vector<IMediaTargetListener*> listeners_;
};
