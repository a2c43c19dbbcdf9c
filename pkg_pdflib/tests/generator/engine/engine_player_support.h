// Helpers of the player tests that run through our real engine: the check
// that it is built, a rendered page read pixel by pixel, and the run's
// events as lines.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ferrowin_test/run_command.h"
#include "pkg_pdflib/generator/controller_listeners.h"
#include "pkg_pdflib/pdflib_loader.h"

namespace engine_players {

// The engine library of generation 10 in the package folder PKG_PDFLIB
// names: a test without it fails rather than passing unseen.
inline ::testing::AssertionResult engineBuilt() {
  const char* package = std::getenv("PKG_PDFLIB");
  if (package == nullptr) return ::testing::AssertionFailure() << "PKG_PDFLIB is not set";
  const std::string library = PdflibLoader::libraryPath(package, "10_0_0", "libpdflib_java.so");
  if (!std::filesystem::exists(library))
    return ::testing::AssertionFailure() << "the engine library " << library << " is not built";
  return ::testing::AssertionSuccess();
}

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// A page rendered at one pixel per point, without anti-aliasing.
class Raster {
 public:
  Raster(const std::string& pdf, int page) {
    const std::string base = pdf + "-page" + std::to_string(page);
    ferrowin_test::run("pdftoppm -aa no -aaVector no -r 72 -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " -singlefile '" + pdf + "' '" + base + "'");
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int depth = 0;
    in >> magic >> width_ >> height_ >> depth;
    in.get();
    pixels_.resize(static_cast<std::size_t>(width_ * height_ * 3));
    in.read(reinterpret_cast<char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
  }
  // The pixel at PDF point (x, y), y counted from the bottom as in the page.
  Rgb at(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(((height_ - 1 - y) * width_ + x) * 3);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// Page starts and ends, and the errors both listener kinds receive.
struct Events : IControllerListener, ITaskListener {
  void onControllerStartDocument() override {}
  void onControllerEndDocument() override {}
  void onControllerStartPage() override { lines.push_back("start page"); }
  void onControllerEndPage() override { lines.push_back("end page"); }
  void onControllerError(const std::string& message) override {
    lines.push_back("error " + message);
  }
  void onTaskProgression(int, int) override {}
  void onTaskProgressValue(int) override {}
  void onTaskFileCreated(const File&) override {}
  void onTaskError(const std::string& message) override { lines.push_back("task " + message); }
  // The error lines only.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (!line.starts_with("start") && !line.starts_with("end")) out.push_back(line);
    return out;
  }
  std::vector<std::string> lines;
};

}  // namespace engine_players
