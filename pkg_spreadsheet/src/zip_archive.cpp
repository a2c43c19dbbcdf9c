/*
 * Opens a zip archive from bytes in memory through libzip and inflates single members into
 * strings. The constructor builds a source over the bytes and hands it to the archive, which `has`
 * and `read` then search by name. Failures become `SpreadsheetDecodeException`, with libzip's
 * message copied before the object that owns it is released.
 */
#include "zip_archive.h"

#include <zip.h>

#include "pkg_core/number_text.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"

// Discarding closes the archive without writing changes and also releases the source it took over.
void ZipArchive::Closer::operator()(zip* archive) const {
  zip_discard(archive);
}

ZipArchive::ZipArchive(std::string_view bytes, std::int64_t maxMemberBytes)
    : maxMemberBytes_(maxMemberBytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes. It does not copy them either, so they must outlive
  // this object.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw SpreadsheetDecodeException("not a zip archive (" + message + ")");
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    // A successful open takes ownership of the source; after a failed one it still belongs to the
    // caller and must be freed here.
    zip_source_free(source);
    const std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw SpreadsheetDecodeException("not a zip archive or a damaged one (" + message + ")");
  }
  zip_error_fini(&error);
  archive_.reset(archive);
}

bool ZipArchive::has(const std::string& member) const {
  return zip_name_locate(archive_.get(), member.c_str(), 0) >= 0;
}

std::string ZipArchive::read(const std::string& member) const {
  const zip_int64_t index = zip_name_locate(archive_.get(), member.c_str(), 0);
  if (index < 0) throw SpreadsheetDecodeException("the archive has no part '" + member + "'");
  const std::string tooLarge =
      "the part '" + member + "' inflates to more than " + intToText(maxMemberBytes_) + " bytes";

  zip_stat_t stat;
  zip_stat_init(&stat);
  std::string content;
  // The declared size serves as an early refusal and a reservation. If it is unknown, reading goes
  // on and the loop below enforces the cap.
  if (zip_stat_index(archive_.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    if (stat.size > static_cast<zip_uint64_t>(maxMemberBytes_)) {
      throw SpreadsheetDecodeException(tooLarge);
    }
    content.reserve(stat.size);
  }

  zip_file_t* file = zip_fopen_index(archive_.get(), index, 0);
  if (file == nullptr) {
    throw SpreadsheetDecodeException("cannot open the part '" + member + "' (" +
                                     zip_strerror(archive_.get()) + ")");
  }
  // The declared size may lie: count what really comes out.
  char buffer[1 << 16];
  for (;;) {
    const zip_int64_t count = zip_fread(file, buffer, sizeof buffer);
    if (count < 0) {
      const std::string message = zip_file_strerror(file);
      zip_fclose(file);
      throw SpreadsheetDecodeException("the part '" + member + "' is damaged (" + message + ")");
    }
    if (count == 0) break;
    // Checked before appending, so `content` never grows past the cap. With a cap of 100000,
    // chunks of 65536 and 34464 bytes still pass, but one further byte throws.
    if (static_cast<std::int64_t>(content.size()) + count > maxMemberBytes_) {
      zip_fclose(file);
      throw SpreadsheetDecodeException(tooLarge);
    }
    content.append(buffer, static_cast<std::size_t>(count));
  }
  zip_fclose(file);
  return content;
}
