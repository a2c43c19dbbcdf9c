#pragma once

#include <glib/gstdio.h>

#include <filesystem>
#include <fstream>
#include <string>

// A desktop session in `root` (an empty folder) whose default application for web
// addresses and plain text is a script that writes what it was given to a
// log. Must be made before GLib first reads the XDG folders, that is before
// gtk_init.
class FakeDesktopHandler {
 public:
  explicit FakeDesktopHandler(const std::filesystem::path& root) : root_(root) {
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "data" / "applications");
    fs::create_directories(root_ / "config");
    log_ = root_ / "opened.log";
    fs::path script = root_ / "handler.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    std::ofstream(root_ / "data" / "applications" / "ferrowin-test-handler.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" << script.string()
        << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;text/plain;\n"
        << "NoDisplay=true\n";
    std::ofstream(root_ / "config" / "mimeapps.list")
        << "[Default Applications]\n"
        << "x-scheme-handler/https=ferrowin-test-handler.desktop\n"
        << "x-scheme-handler/mailto=ferrowin-test-handler.desktop\n"
        << "text/plain=ferrowin-test-handler.desktop\n";
    g_setenv("XDG_DATA_HOME", (root_ / "data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), TRUE);
    g_setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), TRUE);
    g_unsetenv("GTK_USE_PORTAL");
  }

  // The lines the handler has written so far.
  std::string opened() const {
    std::ifstream file(log_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path log_;
};
