#include "ui_engine/licence_registry.h"

namespace ui_engine {

LicenceRegistry& LicenceRegistry::instance() {
  static LicenceRegistry registry;
  return registry;
}

void LicenceRegistry::add(LicenceProducer producer) {
  std::lock_guard lock(mutex_);
  producers_.push_back(std::move(producer));
}

std::vector<LicenceEntry> LicenceRegistry::entries() const {
  std::vector<LicenceProducer> producers;
  {
    std::lock_guard lock(mutex_);
    producers = producers_;
  }
  // Asked outside the lock: a producer may take its time or register more.
  std::vector<LicenceEntry> entries;
  for (const auto& producer : producers) {
    for (auto& entry : producer()) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace ui_engine
