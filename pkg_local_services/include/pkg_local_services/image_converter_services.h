#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_local_services/abstract_service.h"
#include "pkg_local_services/executable_lookup.h"

// The image converter "convert". ImageMagick 7 names its converter "magick",
// so when "convert" reports version 7 the service takes "magick" instead.
class ImageConverterService : public AbstractService {
 public:
  bool isPresent() override;

 protected:
  ImageConverterService(std::string className, std::vector<std::string> folders,
                        std::optional<std::string> pathVariable)
      : AbstractService(std::move(className), std::move(folders), std::move(pathVariable)) {}

  // Runs `converter` with "--version"; for ImageMagick 7 logs the warning on
  // the service's logger and answers the path of "magick" ("" when missing),
  // else `converter` unchanged.
  std::string replaceImageMagick7(const std::string& converter) const;
};

class PdfToJpgService : public ImageConverterService {
 public:
  static PdfToJpgService& instance();
  explicit PdfToJpgService(std::vector<std::string> folders = extendedSearchFolders(),
                           std::optional<std::string> pathVariable = {});
};

class PdfToPngService : public ImageConverterService {
 public:
  static PdfToPngService& instance();
  explicit PdfToPngService(std::vector<std::string> folders = extendedSearchFolders(),
                           std::optional<std::string> pathVariable = {});
};

// Previews and thumbnails: "mutool" from version 1.24.0 on, else the image
// converter.
class FileConversionService : public ImageConverterService {
 public:
  bool isPresent() override;
  // The image converter's path; "" when there is none.
  const std::string& converter() const { return converter_; }

 protected:
  using ImageConverterService::ImageConverterService;

 private:
  std::string converter_;
};

class FileToPreviewService : public FileConversionService {
 public:
  static FileToPreviewService& instance();
  explicit FileToPreviewService(std::vector<std::string> folders = extendedSearchFolders(),
                                std::optional<std::string> pathVariable = {});
};

class FileToThumbnailService : public FileConversionService {
 public:
  static FileToThumbnailService& instance();
  explicit FileToThumbnailService(std::vector<std::string> folders = extendedSearchFolders(),
                                  std::optional<std::string> pathVariable = {});
};

// The version "major.minor.patch" at the start of `text`, with an optional
// "-pre-release" or "+build" tail; nothing when the text is not one.
std::optional<std::vector<int>> readSemanticVersion(const std::string& text);
