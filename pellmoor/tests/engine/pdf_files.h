#pragma once

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ferrowin_test/run_command.h"
#include "pkg_core/number_text.h"

// Source PDFs made by Ghostscript, and what the real readers say of a PDF.
namespace pdf_files {

// One page per word, each showing its word, with a 3 pt trim margin.
inline void make(const std::filesystem::path& file, const std::vector<std::string>& words,
                 int width = 420, int height = 595) {
  std::filesystem::create_directories(file.parent_path());
  const std::string w = intToText(width);
  const std::string h = intToText(height);
  std::string pages;
  for (const auto& word : words) {
    pages += "[/TrimBox [3 3 " + intToText(width - 3) + " " + intToText(height - 3) +
             "] /PAGE pdfmark 40 200 moveto (" + word + ") show showpage ";
  }
  ferrowin_test::run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o '" + file.string() +
                     "' -c \"/Helvetica findfont 20 scalefont setfont <</PageSize [" + w + " " + h +
                     "]>> setpagedevice " + pages + "\"");
}

// The words of every page without blanks, one text per page ("" for a blank page).
inline std::vector<std::string> pageWords(const std::filesystem::path& file) {
  std::vector<std::string> pages;
  const std::string all = ferrowin_test::run("pdftotext -layout '" + file.string() + "' -");
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\f', start);
    if (end == std::string::npos) end = all.size();
    std::string words;
    for (char c : all.substr(start, end - start)) {
      if (!std::isspace(static_cast<unsigned char>(c))) words += c;
    }
    if (end < all.size() || !words.empty()) pages.push_back(words);
    start = end + 1;
  }
  return pages;
}

// The value of a line of pdfinfo ("Subject", "Pages"), trimmed.
inline std::string info(const std::filesystem::path& file, const std::string& key) {
  const std::string all = ferrowin_test::run("pdfinfo '" + file.string() + "'");
  const std::size_t at = all.find("\n" + key + ":");
  if (at == std::string::npos && !all.starts_with(key + ":")) return {};
  std::size_t start = all.find(':', at == std::string::npos ? 0 : at + 1) + 1;
  while (start < all.size() && all[start] == ' ') ++start;
  return all.substr(start, all.find('\n', start) - start);
}

// The whole file after qpdf has decompressed it, for the document info.
inline std::string uncompressed(const std::filesystem::path& file) {
  return ferrowin_test::run("qpdf --qdf --object-streams=disable '" + file.string() + "' -");
}

inline bool passesQpdfCheck(const std::filesystem::path& file) {
  return ferrowin_test::run("qpdf --check '" + file.string() + "'")
             .find("No syntax or stream encoding errors") != std::string::npos;
}

}  // namespace pdf_files
