/*
 * Looks up a PDF's page count through the engine on first need and hands out copies that already
 * know it. Seeking only stores an index and checks nothing; isValid() compares it with the count
 * later. Validity, copying and the text form all go through getCount(), so each of them may open
 * the file.
 */
#include "pkg_stacker/pdf_media_source.h"

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdi.h"
#include "pkg_stacker/validate.h"

std::shared_ptr<PdfMediaSource> PdfMediaSource::Builder::build() const {
  Validate::isTrue(source_.has_value(), "PDF media-source cannot be null");
  Validate::notNull(wrapper_, "PdflibWrapper cannot be null");
  return std::shared_ptr<PdfMediaSource>(
      new PdfMediaSource(*source_, count_, debugText_, wrapper_));
}

int PdfMediaSource::getCount() {
  if (count_ >= 0) return count_;
  // Read at most once: a failure leaves the source with no pages.
  count_ = 0;
  PdiScope scope(*wrapper_);
  if (scope.doOpen()) {
    PdiDocument document = scope.getDocument();
    document.doOpen(source_.string());
    count_ = document.getPageCount();
    document.doClose();
    scope.doClose();
  }
  return count_;
}

PdfMediaSource& PdfMediaSource::doSeekTo(int index) {
  index_ = index;
  return *this;
}

// Passes the known count on, so copies do not open the file again. Index and flattened mark are
// set afterwards because the builder does not take them.
std::shared_ptr<IMediaSource> PdfMediaSource::copy() {
  auto copy = builder()
                  .setPdflibWrapper(wrapper_)
                  .setSource(source_)
                  .setDebugText("")
                  .setCount(getCount())
                  .build();
  copy->doSeekTo(index_);
  copy->setFlattened(isFlattened());
  return copy;
}

std::string PdfMediaSource::toString() {
  return "PdfMediaSource [index=" + intToText(index_) + ", count=" + intToText(getCount()) +
         ", source=" + source_.filename().string() + "]";
}
