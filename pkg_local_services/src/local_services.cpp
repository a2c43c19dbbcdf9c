/*
 * Maps each member of the list to its shared service and checks a whole set of them at once.
 * require() gets a service through resolve, probes it and gathers the hints of the missing tools,
 * so the operator sees them together and not one per run. The resolver is a parameter, so a caller
 * can put other services in place of the shared ones.
 */
#include "pkg_local_services/local_services.h"

#include <set>
#include <sstream>
#include <stdexcept>

#include "pkg_local_services/brew_service.h"
#include "pkg_local_services/cpu_architecture_service.h"
#include "pkg_local_services/image_converter_services.h"
#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/probe_services.h"
#include "pkg_local_services/tool_services.h"

std::string toString(LocalService service) {
  return enumText(service);
}

namespace LocalServices {

// The instances are thread_local, so the reference belongs to the calling thread and must not be
// used after that thread ends.
AbstractService& serviceOf(LocalService service) {
  switch (service) {
    case LocalService::brew:
      return BrewService::instance();
    case LocalService::cpuArchitecture:
      return CpuArchitectureService::instance();
    case LocalService::crash:
      return CrashService::instance();
    case LocalService::exif:
      return ExifService::instance();
    case LocalService::fileToPreview:
      return FileToPreviewService::instance();
    case LocalService::fileToThumbnail:
      return FileToThumbnailService::instance();
    case LocalService::fontInfo:
      return FontInfoService::instance();
    case LocalService::imageInfo:
      return ImageInfoService::instance();
    case LocalService::imagesToMovie:
      return ImagesToMovieService::instance();
    case LocalService::corvaultMount:
      return CorvaultMountService::instance();
    case LocalService::pdfCustomColors:
      return PdfCustomColorsService::instance();
    case LocalService::pdfInfo:
      return PdfInfoService::instance();
    case LocalService::pdfToJpg:
      return PdfToJpgService::instance();
    case LocalService::pdfToPng:
      return PdfToPngService::instance();
    case LocalService::pdfToText:
      return PdfToTextService::instance();
    case LocalService::pdfSplit:
      return PdfSplitService::instance();
    case LocalService::pngOptimize:
      return PngOptimizeService::instance();
    case LocalService::removeBackground:
      return RemoveBackgroundService::instance();
    case LocalService::spreadsheet:
      return SpreadsheetService::instance();
    case LocalService::sqlQuery:
      // Leaves the switch and reaches the throw below. Without a default label, compilers can warn
      // when a new member has no case.
      break;
    case LocalService::xmlValidator:
      return XmlValidatorService::instance();
  }
  throw std::logic_error(toString(service) + " has no service in this build.");
}

bool require(const std::vector<LocalService>& services,
             const std::function<AbstractService&(LocalService)>& resolve) {
  std::string text;
  for (const LocalService service : services) {
    try {
      // Resolving inside the try does not hide the std::logic_error of a member without a service:
      // only the missing-tool exception is caught.
      resolve(service).isPresent();
    } catch (const LocalServiceNotPresentException& e) {
      // The added line ends keep text non-empty even for an empty hint, so the test below still
      // sees that a tool is missing.
      text += e.message() + "\n\n";
    }
  }
  if (text.empty()) return true;
  // A hint that several tools share, and the empty line, stand once.
  std::istringstream lines(text);
  std::set<std::string> seen;
  std::string message;
  bool first = true;
  for (std::string line; std::getline(lines, line);) {
    // Hints "A", "B", "A" make the lines A, "", B, "", A, ""; what remains is "A\n\nB".
    if (!seen.insert(line).second) continue;
    // The flag is needed because message can still be empty after a first line that is itself
    // empty.
    message += (first ? "" : "\n") + line;
    first = false;
  }
  throw LocalServiceNotPresentException(message);
}

}  // namespace LocalServices
