#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A level of the named loggers: lines below a logger's level are dropped at
// their source.
class Level {
 public:
  constexpr Level(std::string_view name, int value) : name_(name), value_(value) {}
  constexpr std::string_view name() const { return name_; }
  constexpr int value() const { return value_; }
  friend constexpr bool operator==(const Level& a, const Level& b) { return a.value_ == b.value_; }
  friend constexpr auto operator<=>(const Level& a, const Level& b) {
    return a.value_ <=> b.value_;
  }

  static const Level FINEST;
  static const Level FINE;
  static const Level CONFIG;
  static const Level INFO;
  static const Level WARNING;
  static const Level SEVERE;

 private:
  std::string_view name_;
  int value_;
};

inline constexpr Level Level::FINEST{"FINEST", 300};
inline constexpr Level Level::FINE{"FINE", 500};
inline constexpr Level Level::CONFIG{"CONFIG", 700};
inline constexpr Level Level::INFO{"INFO", 800};
inline constexpr Level Level::WARNING{"WARNING", 900};
inline constexpr Level Level::SEVERE{"SEVERE", 1000};

// One logged line.
struct LogRecord {
  Level level;
  std::string message;
  std::string loggerName;  // the full, dotted name; empty for the root
  std::chrono::system_clock::time_point time;
  std::uint64_t sequenceNumber;
};

class Logger;

// Keeps a listener attached to a logger; detaches it when destroyed.
class LogSubscription {
 public:
  LogSubscription() = default;
  LogSubscription(Logger* logger, std::size_t id) : logger_(logger), id_(id) {}
  LogSubscription(LogSubscription&& other) noexcept;
  LogSubscription& operator=(LogSubscription&& other) noexcept;
  LogSubscription(const LogSubscription&) = delete;
  LogSubscription& operator=(const LogSubscription&) = delete;
  ~LogSubscription();
  void cancel();

 private:
  Logger* logger_ = nullptr;
  std::size_t id_ = 0;
};

// Named loggers in a dotted hierarchy ("a.b" is a child of "a", every top
// name a child of the root ""). A logger without a level of its own takes its
// parent's; the root starts at WARNING. A record reaches the listeners of its
// logger and of every ancestor. Loggers exist once per thread.
class Logger {
 public:
  using Listener = std::function<void(const LogRecord&)>;

  static Logger& get(std::string_view fullName);
  static Logger& root();

  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // The last part of the dotted name, and the whole dotted name.
  const std::string& name() const { return name_; }
  const std::string& fullName() const { return fullName_; }
  Logger* parent() const { return parent_; }

  Level level() const;
  // A level of its own, or none to take the parent's again (not for the root).
  void setLevel(std::optional<Level> level);
  bool isLoggable(Level level) const { return level >= this->level(); }

  void log(Level level, std::string_view message);
  void finest(std::string_view message) { log(Level::FINEST, message); }
  void fine(std::string_view message) { log(Level::FINE, message); }
  void config(std::string_view message) { log(Level::CONFIG, message); }
  void info(std::string_view message) { log(Level::INFO, message); }
  void warning(std::string_view message) { log(Level::WARNING, message); }
  void severe(std::string_view message) { log(Level::SEVERE, message); }

  [[nodiscard]] LogSubscription listen(Listener listener);

 private:
  friend class LogSubscription;
  friend struct LoggerRegistry;
  Logger(std::string name, std::string fullName, Logger* parent);
  void removeListener(std::size_t id);
  void publish(const LogRecord& record);

  std::string name_;
  std::string fullName_;
  Logger* parent_;
  std::optional<Level> level_;
  std::vector<std::pair<std::size_t, std::shared_ptr<Listener>>> listeners_;
  std::size_t nextListenerId_ = 1;
};
