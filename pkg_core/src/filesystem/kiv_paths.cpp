/*
 * Settles the well-known folders once per thread and keeps them. The first call of instance() in a
 * thread builds the object, which finds each folder and passes its path to the logger. Home must
 * come before documents, downloads and fonts, which are created below it. If a step throws,
 * nothing is stored and the next call starts again.
 */
#include "pkg_core/kiv_paths.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "path_text.h"
#include "pkg_core/kiv_logger.h"

namespace fs = std::filesystem;

namespace {

Logger& logger() {
  return Logger::get("KivPaths");
}

bool isFolder(const std::string& path) {
  std::error_code error;
  // With the error code, a missing or unreadable path gives false instead of throwing.
  return fs::is_directory(path, error);
}

// The home folder's child, created (one level) when missing.
Directory ensureChild(const Directory& home, const char* name) {
  const Directory child(home.path() + "/" + name);
  if (!isFolder(child.path())) fs::create_directory(child.path());
  return child;
}

}  // namespace

KivPaths& KivPaths::instance() {
  thread_local std::unique_ptr<KivPaths> current;
  if (!current) current.reset(new KivPaths());
  return *current;
}

KivPaths::KivPaths() {
  initTmp();
  initHome();
  initDocuments();
  initDownloads();
  initFonts();
  initExecutable();
}

void KivPaths::initTmp() {
  tmp_ = Directory(fs::temp_directory_path().string());
  logger().config("tmp: " + tmp_->path());
}

void KivPaths::initHome() {
  const char* home = std::getenv("HOME");
  // Without a usable HOME the working directory stands in, so the folders below become
  // "./Documents" and so on.
  home_ = Directory(home != nullptr && isFolder(home) ? home : ".");
  logger().config("home: " + home_->path());
}

void KivPaths::initDocuments() {
  documents_ = ensureChild(*home_, "Documents");
  logger().config("documents: " + documents_->path());
}

void KivPaths::initDownloads() {
  downloads_ = ensureChild(*home_, "Downloads");
  logger().config("downloads: " + downloads_->path());
}

void KivPaths::initFonts() {
  fonts_ = ensureChild(*home_, ".fonts");
  logger().config("fonts: " + fonts_->path());
}

void KivPaths::initExecutable() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // Uses path_text directly, because FileExtension::resolvedPath calls instance(), which is still
  // building here and would start over.
  const std::string folder =
      error ? std::string() : path_text::parentOf(path_text::normalised(executable.string()));
  if (folder.empty() || !isFolder(folder)) {
    throw std::runtime_error("Unhandled resolver for 'executable' folder.");
  }
  executable_ = Directory(folder);
  logger().config("executable: " + executable_->path());
}
