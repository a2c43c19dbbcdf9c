#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_local_services/abstract_service.h"
#include "pkg_local_services/executable_lookup.h"

// A service whose probe looks one executable up on the extended search path.
class ExecutableService : public AbstractService {
 public:
  bool isPresent() override { return probeExecutable(executableName_, hint_); }

 protected:
  ExecutableService(std::string className, std::string executableName, std::string hint,
                    std::vector<std::string> folders, std::optional<std::string> pathVariable)
      : AbstractService(std::move(className), std::move(folders), std::move(pathVariable)),
        executableName_(std::move(executableName)),
        hint_(std::move(hint)) {}

 private:
  std::string executableName_;
  std::string hint_;
};

// The services of one executable each. instance() gives the shared one of
// the calling thread; tests make their own with other search folders.
#define KIV_EXECUTABLE_SERVICE(Name)                                          \
  class Name : public ExecutableService {                                     \
   public:                                                                    \
    static Name& instance();                                                  \
    explicit Name(std::vector<std::string> folders = extendedSearchFolders(), \
                  std::optional<std::string> pathVariable = {});              \
  };

// "exiftool"
KIV_EXECUTABLE_SERVICE(ExifService)
// "fc-query"
KIV_EXECUTABLE_SERVICE(FontInfoService)
// "identify"
KIV_EXECUTABLE_SERVICE(ImageInfoService)
// "pdftops"
KIV_EXECUTABLE_SERVICE(PdfCustomColorsService)
// "pdfinfo"
KIV_EXECUTABLE_SERVICE(PdfInfoService)
// "pdftotext"
KIV_EXECUTABLE_SERVICE(PdfToTextService)
// "pdfseparate"
KIV_EXECUTABLE_SERVICE(PdfSplitService)
// "pngquant"
KIV_EXECUTABLE_SERVICE(PngOptimizeService)
// "rembg"
KIV_EXECUTABLE_SERVICE(RemoveBackgroundService)
// "soffice"
KIV_EXECUTABLE_SERVICE(SpreadsheetService)
// "xmllint"
KIV_EXECUTABLE_SERVICE(XmlValidatorService)

#undef KIV_EXECUTABLE_SERVICE

// "ffmpeg", looked up on the process's own search path first.
class ImagesToMovieService : public AbstractService {
 public:
  static ImagesToMovieService& instance();
  explicit ImagesToMovieService(std::vector<std::string> folders = extendedSearchFolders(),
                                std::optional<std::string> pathVariable = {});
  bool isPresent() override;
};
