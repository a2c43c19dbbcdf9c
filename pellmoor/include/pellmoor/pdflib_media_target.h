#pragma once

#include <filesystem>
#include <memory>

#include "pkg_pdflib_tokens/structure_tokens.h"
#include "pkg_stacker/generic_media_target.h"

// A media target that records the stacker's sheets as a document script:
// one document per stack, one page per sheet on the template "blocks", one
// template block per filled slot.
class PdflibMediaTarget : public GenericMediaTarget {
 public:
  class Builder : public GenericMediaTarget::Builder {
   public:
    Builder& setStackTemplate(std::filesystem::path file) {
      stackTemplate_ = std::move(file);
      return *this;
    }
    // The stack template, or "unknown.pdf" when none is set.
    std::filesystem::path getStackTemplate() const {
      return stackTemplate_.empty() ? std::filesystem::path("unknown.pdf") : stackTemplate_;
    }
    std::shared_ptr<PdflibMediaTarget> build() const;

   private:
    std::filesystem::path stackTemplate_;
  };

  static Builder builder() { return {}; }

  explicit PdflibMediaTarget(const Builder& builder);

  PdflibMediaTarget& doBeginDocument() override;
  PdflibMediaTarget& doBeginPage() override;
  PdflibMediaTarget& doPlaceBlock(const std::shared_ptr<IMediaSource>& source) override;
  PdflibMediaTarget& doEndPage() override;
  PdflibMediaTarget& doEndDocument() override;

  // The script recorded so far: one document per stack that got a page.
  const std::shared_ptr<Pdflib>& root() const { return root_; }

 private:
  std::filesystem::path stackTemplate_;
  std::shared_ptr<Pdflib> root_;
  std::shared_ptr<Document> document_;
  std::shared_ptr<Page> page_;
};
