#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pkg_core/enum_names.h"
#include "pkg_local_services/abstract_service.h"

// The local tools a runner application can require, in this order.
enum class LocalService {
  brew,
  cpuArchitecture,
  crash,
  exif,
  fileToPreview,
  fileToThumbnail,
  fontInfo,
  imageInfo,
  imagesToMovie,
  corvaultMount,
  pdfCustomColors,
  pdfInfo,
  pdfToJpg,
  pdfToPng,
  pdfToText,
  pdfSplit,
  pngOptimize,
  removeBackground,
  spreadsheet,
  sqlQuery,
  xmlValidator,
};
template <>
struct EnumNames<LocalService> {
  static constexpr std::string_view type = "LocalService";
  static constexpr auto members = std::to_array<std::string_view>(
      {"brew",          "cpuArchitecture",  "crash",           "exif",
       "fileToPreview", "fileToThumbnail",  "fontInfo",        "imageInfo",
       "imagesToMovie", "corvaultMount",    "pdfCustomColors", "pdfInfo",
       "pdfToJpg",      "pdfToPng",         "pdfToText",       "pdfSplit",
       "pngOptimize",   "removeBackground", "spreadsheet",     "sqlQuery",
       "xmlValidator"});
};

// "LocalService." followed by the member's name.
std::string toString(LocalService service);

namespace LocalServices {

// The shared service of a member. The SQL bridge's service is not part of
// this library: asking for it throws std::logic_error.
AbstractService& serviceOf(LocalService service);

// Probes each member in list order; true when none is missing. Otherwise
// raises one LocalServiceNotPresentException with the distinct lines of all
// install hints, each hint followed by an empty line. Other exceptions end
// the check and pass on.
bool require(const std::vector<LocalService>& services,
             const std::function<AbstractService&(LocalService)>& resolve = serviceOf);

}  // namespace LocalServices
