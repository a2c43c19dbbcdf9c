/*
 * Starts a program with posix_spawn, gathers both of its outputs in memory and waits for its end.
 * runProcess() opens two pipes, gives the child their write ends, lets drain() read until both are
 * closed and only then collects the exit status. Waiting first could hang, because a child with
 * more output than a pipe holds would never finish.
 */
#include "pkg_local_services/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

// Closes a pipe end when it goes out of scope.
class FileDescriptor {
 public:
  // A value of -1 means that nothing is owned.
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.fd_;
      // Ownership moves over; otherwise the temporary's destructor would close the descriptor just
      // taken.
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

void openPipe(const std::string& executable, FileDescriptor& readEnd, FileDescriptor& writeEnd) {
  int ends[2];
  // Close-on-exec keeps the original pipe ends out of started programs. The copies made by dup2 do
  // not carry the flag, so the child keeps its standard output and error.
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("Cannot start " + executable + ": " + std::strerror(errno));
  }
  readEnd = FileDescriptor(ends[0]);
  writeEnd = FileDescriptor(ends[1]);
}

// Reads both pipes until the child has closed them, without letting a full
// pipe block the child.
void drain(FileDescriptor& outputEnd, std::string& output, FileDescriptor& errorEnd,
           std::string& errorOutput) {
  char buffer[4096];
  while (outputEnd.get() >= 0 || errorEnd.get() >= 0) {
    // poll skips negative descriptors, so a pipe that is already closed stays in the array without
    // effect.
    pollfd fds[2] = {{outputEnd.get(), POLLIN, 0}, {errorEnd.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, also a hang-up without data, where read returns 0 and the end
      // is closed.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      FileDescriptor& end = i == 0 ? outputEnd : errorEnd;
      std::string& text = i == 0 ? output : errorOutput;
      const ssize_t count = ::read(end.get(), buffer, sizeof buffer);
      if (count > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        end.reset();
      }
    }
  }
}

}  // namespace

ProcessResult runProcess(const std::string& executable, const std::vector<std::string>& arguments) {
  FileDescriptor outputRead, outputWrite, errorRead, errorWrite;
  openPipe(executable, outputRead, outputWrite);
  openPipe(executable, errorRead, errorWrite);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outputWrite.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errorWrite.get(), STDERR_FILENO);

  std::vector<std::string> argvStorage;
  argvStorage.push_back(executable);
  argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken only after argvStorage is complete, because growing it could move the
  // strings.
  for (auto& argument : argvStorage) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write ends before drain(), or the pipes would never report
  // their end.
  outputWrite.reset();
  errorWrite.reset();
  if (spawned != 0) {
    // posix_spawn returns its error number, so errno is not used here.
    throw std::runtime_error("Cannot start " + executable + ": " + std::strerror(spawned));
  }

  ProcessResult result;
  drain(outputRead, result.output, errorRead, result.errorOutput);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program that exits with 3 gives 3; one that is ended by a signal gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
