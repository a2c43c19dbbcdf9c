/*
 * Lays out a program folder for a test, starts the program from it as a child process and reads
 * back what it leaves behind. The child's standard error and its report go to two files named
 * after the process, and the reading methods open them afresh on each call, so they work both
 * during the run and after it. Waiting turns the main loop, which is also how the end of the child
 * is noticed.
 */
#include "ferrowin_process.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "main_loop_wait.h"

namespace fs = std::filesystem;

TestBundle::TestBundle(const fs::path& folder, bool withApplication) : folder_(folder) {
  fs::create_directories(folder_ / "lib");
  // A copy, not a link: the engine finds lib/ beside the real program file.
  fs::copy_file(FERROWIN_PROGRAM, program());
  std::stringstream names(BUNDLE_LIBRARY_NAMES);
  // The names come as one colon-separated string: "a.so:b.so" makes two links.
  for (std::string name; std::getline(names, name, ':');) {
    fs::create_symlink(fs::path(BUNDLE_LIB_DIR) / name, folder_ / "lib" / name);
  }
  if (withApplication) fs::create_symlink(TEST_APPLICATION, folder_ / "lib" / "libpellmoor.so");
}

FerrowinProcess::FerrowinProcess(const TestBundle& bundle, const std::string& name,
                                 const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment)
    : stderrPath_(bundle.folder() / (name + ".stderr")),
      reportPath_(bundle.folder() / (name + ".report")) {
  // A report left by an earlier process of the same name would otherwise be read as this one's;
  // removing a file that does not exist is no error.
  fs::remove(reportPath_);
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  g_subprocess_launcher_set_stderr_file_path(launcher, stderrPath_.c_str());
  g_subprocess_launcher_setenv(launcher, "FERROWIN_TEST_REPORT", reportPath_.c_str(), TRUE);
  // Set after the report path and with overwriting on, so a caller's entry wins over an inherited
  // value.
  for (const auto& [key, value] : environment) {
    g_subprocess_launcher_setenv(launcher, key.c_str(), value.c_str(), TRUE);
  }
  std::string program = bundle.program().string();
  // The vector only borrows its strings, so program and arguments must stay alive until the spawn
  // call has returned.
  std::vector<const char*> argv{program.c_str()};
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  GError* error = nullptr;
  process_ = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  g_object_unref(launcher);
  if (!process_) {
    std::string message = error->message;
    g_error_free(error);
    // A throwing constructor gets no destructor call; the launcher and the error are already
    // released by now.
    throw std::runtime_error("Cannot start ferrowin: " + message);
  }
}

FerrowinProcess::~FerrowinProcess() {
  if (!exited_) waitForExit(std::chrono::seconds(5));
  g_object_unref(process_);
}

bool FerrowinProcess::waitForExit(std::chrono::milliseconds timeout) {
  bool done = false;
  // The callback writes to the local variable done, so after a forced exit the loop is turned
  // again to let it arrive before returning.
  g_subprocess_wait_async(
      process_, nullptr,
      [](GObject*, GAsyncResult*, gpointer data) { *static_cast<bool*>(data) = true; }, &done);
  if (!runMainLoopUntil([&] { return done; }, timeout)) {
    g_subprocess_force_exit(process_);
    runMainLoopUntil([&] { return done; });
    exited_ = true;
    return false;
  }
  exited_ = true;
  return true;
}

bool FerrowinProcess::running() const {
  // One pass that does not block lets GLib notice a child that has ended, after which its
  // identifier is null.
  g_main_context_iteration(nullptr, FALSE);
  return g_subprocess_get_identifier(process_) != nullptr;
}

int FerrowinProcess::exitStatus() const {
  // A process ended by a signal has no exit status and gives -1. GLib allows this query only once
  // the process has been waited for.
  if (!g_subprocess_get_if_exited(process_)) return -1;
  return g_subprocess_get_exit_status(process_);
}

std::string FerrowinProcess::standardError() const {
  std::ifstream file(stderrPath_);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<nlohmann::json> FerrowinProcess::report() const {
  std::vector<nlohmann::json> lines;
  std::ifstream file(reportPath_);
  for (std::string line; std::getline(file, line);) {
    // A line still being written does not parse yet.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (!parsed.is_discarded()) lines.push_back(parsed);
  }
  return lines;
}

nlohmann::json FerrowinProcess::event(const std::string& name) const {
  for (const auto& line : report()) {
    // The empty default lets a line without an "event" key be passed over instead of throwing.
    if (line.value("event", "") == name) return line;
  }
  return nullptr;
}
