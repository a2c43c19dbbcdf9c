#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ui_engine {

// One entry of the licence list: the packages it covers and its text.
struct LicenceEntry {
  std::vector<std::string> packages;
  std::string text;

  friend bool operator==(const LicenceEntry&, const LicenceEntry&) = default;
};

// Gives the entries of one registration when the list is asked for.
using LicenceProducer = std::function<std::vector<LicenceEntry>()>;

// The licences the application shows (in its about dialog). Registering only
// keeps the producer: no text is made or read until the list is asked for.
// Registering is safe from any thread, also from within a producer.
class LicenceRegistry {
 public:
  // The process-wide registry.
  static LicenceRegistry& instance();

  void add(LicenceProducer producer);

  // Asks every producer, in the order of registration, and returns their
  // entries in that order.
  std::vector<LicenceEntry> entries() const;

 private:
  mutable std::mutex mutex_;
  std::vector<LicenceProducer> producers_;
};

}  // namespace ui_engine
