/*
 * Keeps a tree of named loggers for each thread and hands log records to the listeners attached to
 * them. A lookup goes through the thread's registry, which creates missing loggers and owns them.
 * A record starts at the logger that was called and climbs the parent links to the root, calling
 * the listeners at each step. A subscription holds a plain pointer to its logger and removes its
 * listener when cancelled or destroyed, so it must be gone before the registry of that thread is.
 */
#include "pkg_core/kiv_logger.h"

#include <stdexcept>
#include <utility>

struct LoggerRegistry {
  std::map<std::string, std::unique_ptr<Logger>, std::less<>> loggers;
  std::uint64_t nextSequenceNumber = 0;

  // Missing ancestors are created first, by recursion: a first request for "a.b.c" makes "", "a"
  // and "a.b", then a logger with the short name "c" whose parent is "a.b".
  Logger& get(std::string_view fullName) {
    if (auto it = loggers.find(fullName); it != loggers.end()) return *it->second;
    Logger* parent = nullptr;
    std::string name(fullName);
    if (!fullName.empty()) {
      const auto dot = fullName.rfind('.');
      parent = dot == std::string_view::npos ? &get("") : &get(fullName.substr(0, dot));
      if (dot != std::string_view::npos) name = std::string(fullName.substr(dot + 1));
    }
    auto logger = std::unique_ptr<Logger>(new Logger(name, std::string(fullName), parent));
    // Loggers below the root start without a level and inherit one, so the upward search in
    // level() needs this value to end on.
    if (parent == nullptr) logger->level_ = Level::WARNING;
    Logger& result = *logger;
    loggers.emplace(std::string(fullName), std::move(logger));
    return result;
  }

  static LoggerRegistry& current() {
    thread_local LoggerRegistry registry;
    return registry;
  }
};

Logger::Logger(std::string name, std::string fullName, Logger* parent)
    : name_(std::move(name)), fullName_(std::move(fullName)), parent_(parent) {}

Logger& Logger::get(std::string_view fullName) {
  return LoggerRegistry::current().get(fullName);
}

Logger& Logger::root() {
  return get("");
}

Level Logger::level() const {
  for (const Logger* logger = this; logger != nullptr; logger = logger->parent_) {
    if (logger->level_) return *logger->level_;
  }
  return Level::WARNING;
}

void Logger::setLevel(std::optional<Level> level) {
  if (!level && parent_ == nullptr) throw std::invalid_argument("The root logger needs a level");
  level_ = level;
}

void Logger::log(Level level, std::string_view message) {
  // Rejected messages leave here before they use up a sequence number.
  if (!isLoggable(level)) return;
  const LogRecord record{level, std::string(message), fullName_, std::chrono::system_clock::now(),
                         LoggerRegistry::current().nextSequenceNumber++};
  // Ancestors publish without testing their own levels; the check above has decided for the whole
  // chain.
  for (Logger* logger = this; logger != nullptr; logger = logger->parent_) {
    logger->publish(record);
  }
}

void Logger::publish(const LogRecord& record) {
  // A listener may attach or detach listeners: call a snapshot.
  const auto snapshot = listeners_;
  for (const auto& [id, listener] : snapshot) (*listener)(record);
}

LogSubscription Logger::listen(Listener listener) {
  const std::size_t id = nextListenerId_++;
  listeners_.emplace_back(id, std::make_shared<Listener>(std::move(listener)));
  return LogSubscription(this, id);
}

void Logger::removeListener(std::size_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

LogSubscription::LogSubscription(LogSubscription&& other) noexcept
    : logger_(std::exchange(other.logger_, nullptr)), id_(other.id_) {}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
  if (this != &other) {
    cancel();
    logger_ = std::exchange(other.logger_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

LogSubscription::~LogSubscription() {
  cancel();
}

void LogSubscription::cancel() {
  // The pointer is cleared before the removal, so a second cancel() does nothing.
  if (logger_ != nullptr) std::exchange(logger_, nullptr)->removeListener(id_);
}
