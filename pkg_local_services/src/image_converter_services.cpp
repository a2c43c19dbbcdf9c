/*
 * Probes for the tools that turn PDF and other files into images. ImageConverterService needs
 * ImageMagick, while FileConversionService is content with either mutool or ImageMagick. Both pass
 * the convert they find through replaceImageMagick7(), which may exchange it for magick. The
 * concrete services at the end differ only in their name and base class.
 */
#include "pkg_local_services/image_converter_services.h"

#include <charconv>
#include <regex>

#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/process_runner.h"

namespace {

const char* const kImageMagickHint = "Use 'sudo apt install imagemagick' to install ImageMagick.";
const char* const kConversionHint =
    "Use 'sudo apt install mupdf-tools ffmpeg imagemagick' to install MuPDF, ffmpeg and "
    "ImageMagick.";

// "mutool draw -v" prints its version on standard error: "mutool version 1.21.1".
bool isRecentMutool(const std::string& mutool) {
  const ProcessResult result = runProcess(mutool, {"draw", "-v"});
  std::string text = result.output + result.errorOutput;
  for (char& c : text) {
    // With line ends turned into spaces, the version word also ends where its line does.
    if (c == '\n') c = ' ';
  }
  const auto marker = text.find(" version ");
  // Output without a version marker is taken as recent enough.
  if (marker == std::string::npos) return true;
  // The marker is 9 characters long, both spaces included.
  std::string rest = text.substr(marker + 9);
  const auto start = rest.find_first_not_of(' ');
  rest = start == std::string::npos ? "" : rest.substr(start);
  // Only the word right after " version " is the version; a word that does
  // not read as one cannot show the 1.24.0 that the previews need.
  const auto version = readSemanticVersion(rest.substr(0, rest.find(' ')));
  // Vectors compare number by number: {1, 21, 1} is below {1, 24, 0}, while {1, 100, 0} is above
  // it, which a text comparison would get wrong.
  return version && *version >= std::vector<int>{1, 24, 0};
}

}  // namespace

// Gives major, minor and patch, and drops a suffix: "1.24.0-rc1" becomes {1, 24, 0}. Two numbers
// as in "1.24", or a leading zero as in "1.02.3", give nothing.
std::optional<std::vector<int>> readSemanticVersion(const std::string& text) {
  static const std::regex pattern(
      R"(^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$)");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return std::nullopt;
  std::vector<int> parts;
  for (int i = 1; i <= 3; ++i) {
    int value = 0;
    const std::string part = match[i].str();
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The pattern sets no limit on digits, so a number too large for int is turned away here.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    parts.push_back(value);
  }
  return parts;
}

// Returns the converter unchanged unless it reports version 7. In that case magick takes its
// place, or an empty string when it is not found, which fileExistsAt() later answers with false.
std::string ImageConverterService::replaceImageMagick7(const std::string& converter) const {
  const ProcessResult result = runProcess(converter, {"--version"});
  if (result.output.find("ImageMagick 7") == std::string::npos) return converter;
  KivTracerMixin::error(Logger::get(className()), "[WARNING] ImageMagick 7 detected");
  return lookUp("magick").value_or("");
}

bool ImageConverterService::isPresent() {
  if (present_) return *present_;
  // Remembered before anything can throw, so later probes answer false and do not run the tools
  // again.
  present_ = false;
  const auto found = lookUp("convert");
  executable_ = found.value_or("");
  if (!found) throw LocalServiceNotPresentException(kImageMagickHint);
  executable_ = replaceImageMagick7(executable_);
  present_ = fileExistsAt(executable_);
  return *present_;
}

bool FileConversionService::isPresent() {
  if (present_) return *present_;
  present_ = false;
  executable_ = lookUpOnPathFirst("mutool").value_or("");
  converter_ = lookUpOnPathFirst("convert").value_or("");
  // A mutool that is too old is treated as missing. With 1.21.1 and a working convert the service
  // is still present, with executable_ empty and converter_ set.
  if (!executable_.empty() && !isRecentMutool(executable_)) executable_.clear();
  if (executable_.empty() && converter_.empty()) {
    throw LocalServiceNotPresentException(kConversionHint);
  }
  if (!converter_.empty()) converter_ = replaceImageMagick7(converter_);
  present_ = fileExistsAt(executable_) || fileExistsAt(converter_);
  return *present_;
}

// #Name turns the class name into the text that the base class receives as its className.
#define KIV_DEFINE_CONVERTER_SERVICE(Name, Base)                                        \
  Name& Name::instance() {                                                              \
    thread_local Name service;                                                          \
    return service;                                                                     \
  }                                                                                     \
  Name::Name(std::vector<std::string> folders, std::optional<std::string> pathVariable) \
      : Base(#Name, std::move(folders), std::move(pathVariable)) {}

KIV_DEFINE_CONVERTER_SERVICE(PdfToJpgService, ImageConverterService)
KIV_DEFINE_CONVERTER_SERVICE(PdfToPngService, ImageConverterService)
KIV_DEFINE_CONVERTER_SERVICE(FileToPreviewService, FileConversionService)
KIV_DEFINE_CONVERTER_SERVICE(FileToThumbnailService, FileConversionService)

#undef KIV_DEFINE_CONVERTER_SERVICE
