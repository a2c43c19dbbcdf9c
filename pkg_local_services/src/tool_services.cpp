/*
 * Defines the probes that tell whether a command-line tool is installed, each pairing an
 * executable name with the hint shown when the tool is missing. Most are produced by one macro and
 * leave the search to the shared base class ExecutableService. The ffmpeg probe is written out
 * instead, because it searches through lookUpOnPathFirst and keeps the outcome itself in present_
 * and executable_. Instances are kept per thread, so an answer found on one thread is not seen by
 * another.
 */
#include "pkg_local_services/tool_services.h"

#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/local_service_settings.h"

namespace {

// Four probes below pass this same text, which lets their hints be recognised as equal and merged.
const char* const kPopplerHint =
    "Use 'sudo apt install poppler-utils' to install Poppler PDF utilities.";

}  // namespace

// #Name turns the class name into the service name, so renaming a class also renames its service.
// The hint is an expression, evaluated again for each object constructed.
#define KIV_DEFINE_EXECUTABLE_SERVICE(Name, executable, hint)                           \
  Name& Name::instance() {                                                              \
    thread_local Name service;                                                          \
    return service;                                                                     \
  }                                                                                     \
  Name::Name(std::vector<std::string> folders, std::optional<std::string> pathVariable) \
      : ExecutableService(#Name, executable, hint, std::move(folders), std::move(pathVariable)) {}

// The address is read from the settings in force at construction, which for the shared instance is
// the first instance() call on a thread.
KIV_DEFINE_EXECUTABLE_SERVICE(ExifService, "exiftool",
                              LocalServiceSettings::current().exiftoolAddress +
                                  "\nUse 'sudo apt install libimage-exiftool-perl' to install "
                                  "Exiftool.")
KIV_DEFINE_EXECUTABLE_SERVICE(FontInfoService, "fc-query",
                              "Use 'sudo apt install fontconfig' to install font query utility.")
KIV_DEFINE_EXECUTABLE_SERVICE(ImageInfoService, "identify",
                              "Use 'sudo apt install imagemagick' to install ImageMagick.")
KIV_DEFINE_EXECUTABLE_SERVICE(PdfCustomColorsService, "pdftops", kPopplerHint)
KIV_DEFINE_EXECUTABLE_SERVICE(PdfInfoService, "pdfinfo", kPopplerHint)
KIV_DEFINE_EXECUTABLE_SERVICE(PdfToTextService, "pdftotext", kPopplerHint)
KIV_DEFINE_EXECUTABLE_SERVICE(PdfSplitService, "pdfseparate", kPopplerHint)
KIV_DEFINE_EXECUTABLE_SERVICE(PngOptimizeService, "pngquant",
                              "Use 'sudo apt install pngquant' to install PNG image optimizing "
                              "utility.")
KIV_DEFINE_EXECUTABLE_SERVICE(RemoveBackgroundService, "rembg",
                              LocalServiceSettings::current().rembgAddress +
                                  "\nUse 'pip install rembg[cli]' to install rembg,"
                                  "\nor 'pip install rembg[gpu,cli]' to install rembg with CUDA "
                                  "support.")
KIV_DEFINE_EXECUTABLE_SERVICE(SpreadsheetService, "soffice",
                              "Use 'sudo apt install libreoffice' to install LibreOffice.")
KIV_DEFINE_EXECUTABLE_SERVICE(XmlValidatorService, "xmllint",
                              "Use 'sudo apt install libxml2-utils' to install XML toolkit.")

#undef KIV_DEFINE_EXECUTABLE_SERVICE

ImagesToMovieService& ImagesToMovieService::instance() {
  // Built on a thread's first call and destroyed when that thread ends, so the reference must not
  // outlive the thread.
  thread_local ImagesToMovieService service;
  return service;
}

ImagesToMovieService::ImagesToMovieService(std::vector<std::string> folders,
                                           std::optional<std::string> pathVariable)
    : AbstractService("ImagesToMovieService", std::move(folders), std::move(pathVariable)) {}

// Throws the hint on the first failed lookup only; later calls return the remembered answer.
bool ImagesToMovieService::isPresent() {
  if (present_) return *present_;
  // Recorded before the lookup, so that the throw below leaves "absent" behind and the next call
  // returns false instead of throwing again.
  present_ = false;
  const auto found = lookUpOnPathFirst("ffmpeg");
  executable_ = found.value_or("");
  // The hint's missing closing quote is how operators have always seen it.
  if (!found)
    throw LocalServiceNotPresentException("Use 'sudo apt install ffmpeg to install ffmpeg.");
  // A path was found, but the final answer still depends on a file existing there.
  present_ = fileExistsAt(executable_);
  return *present_;
}
