#pragma once

#include <optional>

#include "pkg_core/file_values.h"

// The well-known folders of the running process, found once per thread at
// the first request. Documents, Downloads and .fonts below the home folder
// are created (one level) when missing. The folders are logged at CONFIG on
// the "KivPaths" logger.
class KivPaths {
 public:
  // The calling thread's instance. Construction failures propagate and leave
  // no instance behind: "Unhandled resolver for 'executable' folder." as a
  // std::runtime_error, or std::filesystem::filesystem_error from creating a
  // folder.
  static KivPaths& instance();

  KivPaths(const KivPaths&) = delete;
  KivPaths& operator=(const KivPaths&) = delete;

  // $HOME when it names an existing folder, else ".".
  const Directory& home() const { return *home_; }
  // The system's temporary folder.
  const Directory& tmp() const { return *tmp_; }
  const Directory& documents() const { return *documents_; }
  const Directory& downloads() const { return *downloads_; }
  const Directory& fonts() const { return *fonts_; }
  // The folder of the running executable.
  const Directory& executable() const { return *executable_; }

 private:
  KivPaths();
  void initTmp();
  void initHome();
  void initDocuments();
  void initDownloads();
  void initFonts();
  void initExecutable();

  std::optional<Directory> home_;
  std::optional<Directory> tmp_;
  std::optional<Directory> documents_;
  std::optional<Directory> downloads_;
  std::optional<Directory> fonts_;
  std::optional<Directory> executable_;
};
