/*
 * Builds a PDF in memory with qpdf and writes it to disk under its final name in one step. Pages,
 * info entries and layers are collected first, with equal resources, short contents and box arrays
 * shared between pages; write() then fills in the info dictionary, the layer properties and the
 * page mode, and saves the file. Saving goes through a temporary file that is synced and renamed,
 * and failures there surface as an EngineError. SOURCE_DATE_EPOCH fixes the dates and switches the
 * file identifier to one derived from the content.
 */
#include "output_document.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFWriter.hh>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "document_id.h"
#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {
namespace {

// Pads to two places, so 7 gives "07"; meant for the non-negative fields of a date.
std::string twoDigits(int v) {
  return (v < 10 ? "0" : "") + intText(v);
}

}  // namespace

std::string pdfDate() {
  std::time_t when = std::time(nullptr);
  // A value that does not parse as a number is ignored and the clock is used. An epoch of 0 gives
  // "D:19700101000000Z".
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    if (auto n = parseNumber(epoch)) when = static_cast<std::time_t>(*n);
  }
  std::tm utc{};
  // gmtime_r fills the caller's struct, so threads do not share a static result. Its years count
  // from 1900 and its months from 0, hence the additions below.
  gmtime_r(&when, &utc);
  return "D:" + intText(utc.tm_year + 1900) + twoDigits(utc.tm_mon + 1) + twoDigits(utc.tm_mday) +
         twoDigits(utc.tm_hour) + twoDigits(utc.tm_min) + twoDigits(utc.tm_sec) + "Z";
}

namespace {

QPDFObjectHandle textString(const std::string& utf8) {
  return QPDFObjectHandle::newUnicodeString(utf8);
}

// Flushes a written file's data to the disk; false with errno set when that
// fails.
bool syncToDisk(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // close() may change errno, and the caller builds its message from the value fsync left.
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}

}  // namespace

QPDFObjectHandle newCompressedStream(QPDF& pdf, const std::string& data) {
  Pl_Buffer buffer("compressed");
  Pl_Flate flate("flate", &buffer, Pl_Flate::a_deflate);
  flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  // The compressed bytes are complete, and the buffer may be fetched, only after finish().
  flate.finish();
  // Very short streams grow when compressed; they stay as they are.
  std::shared_ptr<Buffer> compressed = buffer.getBufferSharedPointer();
  // Compression must save more than 20 bytes to be used: 100 bytes shrunk to 80 stay plain, since
  // 80 + 20 reaches 100, while 79 is stored compressed.
  if (compressed->getSize() + 20 >= data.size()) return QPDFObjectHandle::newStream(&pdf, data);
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
  stream.replaceStreamData(compressed, QPDFObjectHandle::newName("/FlateDecode"),
                           QPDFObjectHandle::newNull());
  return stream;
}

OutputDocument::OutputDocument(DocumentSettings settings)
    : settings_(std::move(settings)), pdf_(std::make_unique<QPDF>()) {
  // Engine objects on other threads must not share qpdf's default logger.
  auto logger = QPDFLogger::create();
  logger->setInfo(logger->discard());
  logger->setWarn(logger->discard());
  logger->setError(logger->discard());
  // The logger is set before the document is created, so nothing goes to the default one in
  // between.
  pdf_->setLogger(logger);
  pdf_->emptyPDF();
}

// A repeated key keeps its first position and takes the new value.
void OutputDocument::setInfo(const std::string& key, const std::string& value) {
  for (auto& entry : info_) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  info_.emplace_back(key, value);
}

// Builds the page dictionary, makes it an indirect object and appends it to the document. The
// page's content is taken out of it, so a page is meant to be added once.
void OutputDocument::addPage(OutputPage& page, QPDFObjectHandle pieceInfo) {
  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  for (const auto& [box, rect] : page.boxes()) dict.replaceKey(boxKey(box), boxArray(rect));
  // Pages with the same resources share one dictionary.
  const std::string signature = page.resources().signature();
  auto resources = sharedResources_.find(signature);
  if (resources == sharedResources_.end())
    resources = sharedResources_
                    .emplace(signature, pdf_->makeIndirectObject(page.resources().toDictionary()))
                    .first;
  dict.replaceKey("/Resources", resources->second);
  // Pages that only place an imported page have the same short content;
  // they share one stream.
  std::string data = page.content().take();
  QPDFObjectHandle contents;
  // Only contents of up to 64 bytes are looked up, with the uncompressed text itself as the key;
  // longer ones get their own stream and are not kept as keys.
  if (data.size() <= 64) {
    auto it = sharedContents_.find(data);
    if (it == sharedContents_.end())
      it = sharedContents_.emplace(data, newCompressedStream(*pdf_, data)).first;
    contents = it->second;
  } else {
    contents = newCompressedStream(*pdf_, data);
  }
  dict.replaceKey("/Contents", contents);
  if (!page.annotations.empty()) {
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    for (auto& annot : page.annotations) annots.appendItem(annot);
    dict.replaceKey("/Annots", annots);
  }
  // The initialised check comes first because isNull() needs a handle that holds an object.
  if (pieceInfo.isInitialized() && !pieceInfo.isNull()) dict.replaceKey("/PieceInfo", pieceInfo);
  QPDFObjectHandle indirect = pdf_->makeIndirectObject(dict);
  // The back reference to the page can be set only now that the page has an object number. The
  // /Annots array holds handles to the same annotation objects, so it sees the change.
  for (auto& annot : page.annotations) annot.replaceKey("/P", indirect);
  // False appends the page at the end, so pages keep the order of the calls.
  pdf_->addPage(indirect, false);
}

// Layers are only recorded here; write() turns them into document entries, in the order of these
// calls.
void OutputDocument::addLayer(QPDFObjectHandle ocg, bool viewOn, bool printOn) {
  layers_.push_back(Layer{ocg, viewOn, printOn});
}

QPDFObjectHandle OutputDocument::boxArray(const Rect& r) {
  // The insertion leaves an empty handle for a new rectangle, which is filled below; a known
  // rectangle returns the array made earlier. Since pages share that array, changing it for one
  // page would change it for the others.
  auto [it, made] = boxArrays_.try_emplace({r.llx, r.lly, r.urx, r.ury});
  if (made) {
    it->second = QPDFObjectHandle::newArray();
    for (double v : it->first) it->second.appendItem(QPDFObjectHandle::newReal(realText(v)));
  }
  return it->second;
}

QPDFObjectHandle* OutputDocument::cached(const std::string& key) {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

// Storing under an existing key replaces the earlier object.
void OutputDocument::cache(const std::string& key, QPDFObjectHandle object) {
  cache_[key] = object;
}

// Completes the object model and then saves it. The order matters: the content digest is taken
// after the info, layer and page mode entries are in place, so it covers them.
void OutputDocument::write() {
  QPDFObjectHandle root = pdf_->getRoot();
  QPDFObjectHandle trailer = pdf_->getTrailer();

  const std::string date = pdfDate();
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  for (const auto& [key, value] : info_) {
    // PDF defines Trapped as a name object, while the other entries are text strings.
    if (key == "Trapped")
      info.replaceKey("/Trapped", QPDFObjectHandle::newName("/" + value));
    else
      info.replaceKey("/" + key, textString(value));
  }
  // These entries are set after the loop, so they override any the caller stored under the same
  // keys. One date string serves both date entries.
  info.replaceKey("/Producer", textString("ferrowin PDF engine"));
  info.replaceKey("/CreationDate", QPDFObjectHandle::newString(date));
  info.replaceKey("/ModDate", QPDFObjectHandle::newString(date));
  trailer.replaceKey("/Info", pdf_->makeIndirectObject(info));

  if (!layers_.empty()) {
    QPDFObjectHandle ocgs = QPDFObjectHandle::newArray();
    QPDFObjectHandle order = QPDFObjectHandle::newArray();
    QPDFObjectHandle off = QPDFObjectHandle::newArray();
    QPDFObjectHandle printUsers = QPDFObjectHandle::newArray();
    for (const Layer& layer : layers_) {
      ocgs.appendItem(layer.ocg);
      order.appendItem(layer.ocg);
      // Layers are on by default, so only those hidden in the viewer are listed.
      if (!layer.viewOn) off.appendItem(layer.ocg);
      printUsers.appendItem(layer.ocg);
    }
    QPDFObjectHandle defaults = QPDFObjectHandle::newDictionary();
    defaults.replaceKey("/Order", order);
    defaults.replaceKey("/OFF", off);
    QPDFObjectHandle printEvent = QPDFObjectHandle::newDictionary();
    printEvent.replaceKey("/Event", QPDFObjectHandle::newName("/Print"));
    printEvent.replaceKey("/OCGs", printUsers);
    QPDFObjectHandle category = QPDFObjectHandle::newArray();
    category.appendItem(QPDFObjectHandle::newName("/Print"));
    printEvent.replaceKey("/Category", category);
    QPDFObjectHandle viewEvent = QPDFObjectHandle::newDictionary();
    viewEvent.replaceKey("/Event", QPDFObjectHandle::newName("/View"));
    // Both events refer to the same array of all layers.
    viewEvent.replaceKey("/OCGs", printUsers);
    QPDFObjectHandle viewCategory = QPDFObjectHandle::newArray();
    viewCategory.appendItem(QPDFObjectHandle::newName("/View"));
    viewEvent.replaceKey("/Category", viewCategory);
    // The /AS entries ask a viewer to set the layers from their own usage entries, by the Print
    // category when printing and by the View category on screen.
    QPDFObjectHandle as = QPDFObjectHandle::newArray();
    as.appendItem(printEvent);
    as.appendItem(viewEvent);
    defaults.replaceKey("/AS", as);
    QPDFObjectHandle properties = QPDFObjectHandle::newDictionary();
    properties.replaceKey("/OCGs", ocgs);
    properties.replaceKey("/D", defaults);
    root.replaceKey("/OCProperties", properties);
  }

  static const std::pair<const char*, const char*> modes[] = {
      {"none", "/UseNone"},         {"outlines", "/UseOutlines"},
      {"thumbnails", "/UseThumbs"}, {"fullscreen", "/FullScreen"},
      {"layers", "/UseOC"},         {"attachments", "/UseAttachments"}};
  // An openmode that matches none of the words, including an empty one, leaves /PageMode unset.
  for (const auto& [word, mode] : modes)
    if (settings_.openmode == word) root.replaceKey("/PageMode", QPDFObjectHandle::newName(mode));

  // Without a file name the work ends with the completed object model and nothing is saved.
  if (settings_.filename.empty()) return;

  // Reproducible output gets an identifier made from its content: the
  // digest goes in as the first half, which qpdf keeps, and replaces qpdf's
  // fixed second half once the file is written.
  std::string reproducibleId;
  if (std::getenv("SOURCE_DATE_EPOCH")) {
    try {
      // The digest is taken before /ID is set, so the identifier does not feed into itself.
      reproducibleId = objectModelDigest(*pdf_);
    } catch (const std::exception& e) {
      throw EngineError(kErrFile,
                        "Couldn't write PDF file '" + settings_.filename + "' (" + e.what() + ")");
    }
    QPDFObjectHandle id = QPDFObjectHandle::newArray();
    id.appendItem(QPDFObjectHandle::newString(reproducibleId));
    id.appendItem(QPDFObjectHandle::newString(reproducibleId));
    trailer.replaceKey("/ID", id);
  }

  // The temporary file sits beside the target so that the rename stays within one file system.
  // mkstemp replaces the X characters in this string, which later names the file for syncing,
  // renaming and removal.
  std::string temp = settings_.filename + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0)
    throw EngineError(kErrFile, "Couldn't open PDF file '" + settings_.filename +
                                    "' for writing (" + systemErrorText(errno) + ")");
  // mkstemp makes the file private; an output PDF is an ordinary file.
  ::fchmod(fd, 0644);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    // Saved because close() and remove() may both change errno before the message is built.
    const int error = errno;
    ::close(fd);
    std::remove(temp.c_str());
    throw EngineError(kErrFile, "Couldn't open PDF file '" + settings_.filename +
                                    "' for writing (" + systemErrorText(error) + ")");
  }
  // Large writes: the output is mostly copied stream data.
  std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
  try {
    // True hands the stream to the writer, which closes it at the end of write(). The target's
    // name is passed only as a description for messages; the data goes to the temporary file.
    QPDFWriter writer(*pdf_, settings_.filename.c_str(), file, true);
    writer.setMinimumPDFVersion(settings_.compatibility);
    // The fixed identifier is used only when a digest exists to replace it; otherwise qpdf
    // generates its own.
    writer.setStaticID(!reproducibleId.empty());
    // Stream data goes out as it is: imported streams keep their own
    // compression and the engine's own streams are compressed when made.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setObjectStreamMode(settings_.objectStreams ? qpdf_o_generate : qpdf_o_disable);
    writer.setLinearization(settings_.linearize);
    writer.write();
    // Runs after write() has closed the stream, since it works on the finished temporary file by
    // name. A linearized file has two trailers, and so carries the identifier twice.
    if (!reproducibleId.empty())
      settleFileId(temp, hexText(reproducibleId), settings_.linearize ? 2 : 1);
  } catch (const std::exception& e) {
    // The unfinished temporary file is removed, and an existing file under the target name is left
    // as it was.
    std::remove(temp.c_str());
    throw EngineError(kErrFile,
                      "Couldn't write PDF file '" + settings_.filename + "' (" + e.what() + ")");
  }
  // The data reaches the disk before the file takes its name: after a crash
  // the name holds the complete old file or the complete new one.
  if (!syncToDisk(temp)) {
    // Read at once, before remove() can change errno; syncToDisk has kept the value from the
    // failing call.
    const std::string reason = systemErrorText(errno);
    std::remove(temp.c_str());
    throw EngineError(kErrFile,
                      "Couldn't write PDF file '" + settings_.filename + "' (" + reason + ")");
  }
  // rename replaces an existing target in one step, so a reader opening the name never finds a
  // half-written file.
  if (std::rename(temp.c_str(), settings_.filename.c_str()) != 0) {
    const std::string reason = systemErrorText(errno);
    std::remove(temp.c_str());
    throw EngineError(kErrFile,
                      "Couldn't write PDF file '" + settings_.filename + "' (" + reason + ")");
  }
}

}  // namespace pdfengine
