// Spreadsheet files of every supported format, read and then examined as a
// distribution list: its annotations and its validation. The first byte picks
// the format, the rest is the file.

#include <exception>

#include "fuzz_support.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace {

namespace V = VerdelingExtension;

void examine(const Sheet& sheet) {
  V::getMetaCount(sheet);
  V::findFirstDataRowIndex(sheet);
  V::findFileColumnIndexes(sheet);
  V::findVokDescriptionAnnotationColumnIndex(sheet);
  V::findOptimizedAnnotationColumnIndex(sheet);
  V::getExtraMetadata(sheet);
  try {
    V::getOutputString(sheet);
    V::getFormaat(sheet);
    V::getMediaSides(sheet);
    V::getMediaProduction(sheet);
  } catch (const NoPathAnnotationException&) {
  } catch (const NoFileAnnotationException&) {
  }
  V::doValidateVerdeling(sheet, [](const std::string&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& formats = Spreadsheet::getSupportedFileExtensions();
  const std::string& format = formats[data[0] % formats.size()];
  const auto file =
      fuzz::scratch().write("input_verdeling." + format, fuzz::bytes(data + 1, size - 1));
  try {
    Spreadsheet spreadsheet(file);
    spreadsheet.readSync();
    for (const std::string& name : spreadsheet.getSheets()) {
      try {
        examine(spreadsheet.getSheet(name));
      } catch (const std::exception&) {
        // a sheet that is no distribution list fails with a message
      }
    }
  } catch (const std::exception&) {
    // a broken file fails with a message; only crashes, sanitizer findings,
    // hangs and blow-ups are findings
  }
  return 0;
}
