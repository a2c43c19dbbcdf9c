/*
 * Turns each faked C call into text in one Recorder that the whole library shares, and looks up
 * answers in maps keyed by string. A fake function takes the mutex, formats its arguments with the
 * argText overloads, appends the line and then asks for its number, text or failure. The exported
 * controls take the same mutex to fill, read or clear that state, so an answer has to be set
 * before the call that should see it.
 */
#pragma once

// The recording part shared by the fake engine libraries: a call log and
// tables of answers, set by the tests through the exported fake_* controls.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <charconv>

namespace fake {

struct Failure {
  int errnum;
  std::string message;
};

struct Recorder {
  // The methods below do not lock. Their caller holds this mutex, and as it is not recursive,
  // locking it again inside a method would hang.
  std::mutex mutex;
  std::vector<std::string> calls;
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  std::map<std::string, Failure> failures;  // one-shot, by function name
  // Backs the pointer that log() returns, which the next log() may make invalid.
  std::string joinedLog;

  // Leaves joinedLog alone, so a text returned earlier by log() can still be read after a reset.
  void reset() {
    calls.clear();
    numbers.clear();
    texts.clear();
    failures.clear();
  }

  // An empty result means that no answer was set, which keeps it apart from a configured 0 and
  // lets the fake choose its own default.
  std::optional<double> number(const std::string& key) {
    auto it = numbers.find(key);
    if (it == numbers.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> text(const std::string& key) {
    auto it = texts.find(key);
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  // Hands out a failure once: the entry is copied and then erased, so the next call of the same
  // function finds none unless a test sets it again.
  std::optional<Failure> takeFailure(const std::string& function) {
    auto it = failures.find(function);
    if (it == failures.end()) return std::nullopt;
    Failure f = it->second;
    failures.erase(it);
    return f;
  }
  // Ends each call with a line break. An argument that itself holds a line break therefore spreads
  // one call over several lines for a reader that splits the text.
  const char* log() {
    joinedLog.clear();
    for (const auto& line : calls) joinedLog += line + "\n";
    return joinedLog.c_str();
  }
};

// The local static is built on first use, and C++ makes that thread-safe, so the mutex exists
// before anyone can lock it.
inline Recorder& recorder() {
  static Recorder instance;
  return instance;
}

// Numbers as the system writes them, for the usual values of a log: shortest
// digits, ".0" on whole numbers. (The fake links nothing of the system, so
// that it can be unloaded like a real engine library.)
inline std::string intToText(long long value) {
  // A 64-bit number needs at most 20 characters with its sign. to_chars writes no terminating
  // zero, so the string is built from the start and end pointers.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}
inline std::string doubleToText(double value) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  // The value 10 is written as "10" and becomes "10.0", while 0.75 has its point and 1e+30 its
  // "e". The "n" in the set keeps "inf" and "nan" from getting a ".0".
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

// Quotes inside the text are not escaped, so an argument holding JSON shows its own quotes within
// the outer pair.
inline std::string argText(const char* text) {
  return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}
inline std::string argText(int value) {
  return intToText(value);
}
inline std::string argText(double value) {
  return doubleToText(value);
}
// Logs a fixed word instead of the address, which would differ from run to run and make the log
// impossible to compare.
inline std::string argText(int* cell) {
  return cell == nullptr ? "null" : "&int";
}

}  // namespace fake

// The controls every fake library exports (C linkage, looked up by tests).
#define FAKE_RECORDER_CONTROLS                                                              \
  extern "C" __attribute__((visibility("default"))) void fake_reset() {                     \
    std::lock_guard lock(fake::recorder().mutex);                                           \
    fake::recorder().reset();                                                               \
  }                                                                                         \
  extern "C" __attribute__((visibility("default"))) void fake_clear_log() {                 \
    std::lock_guard lock(fake::recorder().mutex);                                           \
    fake::recorder().calls.clear();                                                         \
  }                                                                                         \
  extern "C" __attribute__((visibility("default"))) const char* fake_log() {                \
    std::lock_guard lock(fake::recorder().mutex);                                           \
    return fake::recorder().log();                                                          \
  }                                                                                         \
  extern "C" __attribute__((visibility("default"))) void fake_set_number(const char* key,   \
                                                                         double value) {    \
    std::lock_guard lock(fake::recorder().mutex);                                           \
    fake::recorder().numbers[key] = value;                                                  \
  }                                                                                         \
  extern "C" __attribute__((visibility("default"))) void fake_set_text(const char* key,     \
                                                                       const char* value) { \
    std::lock_guard lock(fake::recorder().mutex);                                           \
    fake::recorder().texts[key] = value;                                                    \
  }                                                                                         \
  extern "C" __attribute__((visibility("default"))) void fake_fail(                         \
      const char* function, int errnum, const char* message) {                              \
    std::lock_guard lock(fake::recorder().mutex);                                           \
    fake::recorder().failures[function] = fake::Failure{errnum, message};                   \
  }
