/*
 * Records a stack as a tree of PDFlib tokens: a document with its pages, and on each page the
 * blocks placed from the sources. document_ and page_ hold what is open; ending a page hangs it
 * under the document, and ending the document hangs it under root_. The calls therefore have to
 * come nested, with blocks placed between the begin and end of a page.
 */
#include "pellmoor/pdflib_media_target.h"

#include "pkg_core/number_text.h"
#include "pkg_pdflib_tokens/placed_content_tokens.h"
#include "pkg_pdflib_tokens/resource_tokens.h"
#include "pkg_pdflib_tokens/text_tokens.h"
#include "pkg_stacker/media_source.h"
#include "pkg_stacker/stacker_exception.h"

std::shared_ptr<PdflibMediaTarget> PdflibMediaTarget::Builder::build() const {
  if (stackTemplate_.empty()) throw StackerException("Stack template file must be set");
  validate();
  return std::make_shared<PdflibMediaTarget>(*this);
}

PdflibMediaTarget::PdflibMediaTarget(const Builder& builder)
    : GenericMediaTarget(builder),
      stackTemplate_(builder.getStackTemplate()),
      root_(std::make_shared<Pdflib>()) {}

PdflibMediaTarget& PdflibMediaTarget::doBeginDocument() {
  GenericMediaTarget::doBeginDocument();
  const std::string file = filename();
  TokenList styles;
  for (const char* style :
       {"p {fontname=Arial fontsize=14 leading=14 encoding=unicode charref=true}",
        "h1 {fontname=Arial fontsize=96 leading=96 encoding=unicode charref=true}",
        "h2 {fontname=Arial fontsize=32 leading=32 encoding=unicode charref=true}",
        "h3 {fontname=Arial fontsize=48 leading=48 encoding=unicode charref=true}",
        "h4 {fontname=Arial fontsize=32 leading=32 encoding=unicode charref=true}",
        "debug {fontname=Arial fontsize=12 leading=12 encoding=unicode charref=true}"}) {
    styles.push_back(std::make_shared<Cdata>(style));
  }
  document_ = std::make_shared<Document>(
      TokenList{std::make_shared<Fonts>(TokenList{
                    std::make_shared<Loadfont>("Arial", "Arial.ttf", "unicode", "embedding=true")}),
                std::make_shared<Stylesheet>(std::move(styles)),
                std::make_shared<Templates>(
                    TokenList{std::make_shared<Loadtemplate>("blocks", stackTemplate_.string())})},
      file);
  return *this;
}

PdflibMediaTarget& PdflibMediaTarget::doBeginPage() {
  GenericMediaTarget::doBeginPage();
  page_ = std::make_shared<Page>();
  page_->template_ = "blocks";
  page_->options = "topdown=false";
  return *this;
}

PdflibMediaTarget& PdflibMediaTarget::doPlaceBlock(const std::shared_ptr<IMediaSource>& source) {
  GenericMediaTarget::doPlaceBlock(source);
  // Needs an open page, as page_ is used unchecked. The block's name takes its number from
  // blockCount() after the base class has handled the source. PDFlib counts pages from 1, so index
  // 0 is passed as 1.
  page_->children.push_back(std::make_shared<Templateblock>(
      "block_" + intToText(blockCount()), source->getSource().string(), source->getIndex() + 1,
      "fitmethod=clip position={50.0 50.0}"));
  return *this;
}

PdflibMediaTarget& PdflibMediaTarget::doEndPage() {
  if (page_ && document_) document_->children.push_back(page_);
  page_.reset();
  GenericMediaTarget::doEndPage();
  return *this;
}

PdflibMediaTarget& PdflibMediaTarget::doEndDocument() {
  if (document_) {
    bool hasPage = false;
    for (const auto& child : document_->children) {
      if (std::dynamic_pointer_cast<Page>(child)) hasPage = true;
    }
    // A document without pages is left out of the tree. The test looks for the Page type because
    // children can hold other tokens too.
    if (hasPage) root_->children.push_back(document_);
  }
  document_.reset();
  GenericMediaTarget::doEndDocument();
  return *this;
}
