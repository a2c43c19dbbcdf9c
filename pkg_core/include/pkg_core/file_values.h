#pragma once

#include <string>
#include <utility>

// A file or folder named by one path text. Making one never touches the file
// system and keeps the text unchanged.
class File {
 public:
  File(std::string path) : path_(std::move(path)) {}
  File(const char* path) : path_(path) {}
  const std::string& path() const { return path_; }
  friend bool operator==(const File&, const File&) = default;

 private:
  std::string path_;
};

class Directory {
 public:
  Directory(std::string path) : path_(std::move(path)) {}
  Directory(const char* path) : path_(path) {}
  const std::string& path() const { return path_; }
  friend bool operator==(const Directory&, const Directory&) = default;

 private:
  std::string path_;
};
