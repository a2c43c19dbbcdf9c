#include "pkg_pdflib_interfaces/script_value.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// Subtype of the binary JSON values that stand for callbacks. JSON text never
// parses into a binary value, so no script file can forge one.
constexpr std::uint64_t kCallbackSubtype = 0xCA11;

// Callbacks that went into JSON maps, by number. Entries are weak: a map never
// keeps a callback alive, the token that holds it does. Expired entries are
// dropped as the table grows.
class CallbackTable {
 public:
  std::uint64_t add(const std::shared_ptr<const ScriptCallback>& callback) {
    std::lock_guard guard(mutex_);
    if (auto known = idByAddress_.find(callback.get()); known != idByAddress_.end()) {
      auto entry = entries_.find(known->second);
      if (entry != entries_.end() && entry->second.lock() == callback) return known->second;
    }
    if (entries_.size() >= pruneAt_) prune();
    const std::uint64_t id = nextId_++;
    entries_[id] = callback;
    idByAddress_[callback.get()] = id;
    return id;
  }

  std::shared_ptr<const ScriptCallback> find(std::uint64_t id) {
    std::lock_guard guard(mutex_);
    auto entry = entries_.find(id);
    return entry == entries_.end() ? nullptr : entry->second.lock();
  }

 private:
  void prune() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
    std::erase_if(idByAddress_,
                  [this](const auto& known) { return !entries_.contains(known.second); });
    pruneAt_ = std::max<std::size_t>(64, entries_.size() * 2);
  }

  std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::weak_ptr<const ScriptCallback>> entries_;
  std::unordered_map<const ScriptCallback*, std::uint64_t> idByAddress_;
  std::uint64_t nextId_ = 1;
  std::size_t pruneAt_ = 64;
};

CallbackTable& callbackTable() {
  static CallbackTable table;
  return table;
}

std::vector<std::uint8_t> idBytes(std::uint64_t id) {
  std::vector<std::uint8_t> bytes(8);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(id >> (8 * i));
  return bytes;
}

std::uint64_t idOf(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t id = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) id |= std::uint64_t{bytes[i]} << (8 * i);
  return id;
}

bool isCallbackMarker(const ScriptJson& json) {
  return json.is_binary() && json.get_binary().has_subtype() &&
         json.get_binary().subtype() == kCallbackSubtype && json.get_binary().size() == 8;
}

}  // namespace

ScriptJson ScriptValue::toJson() const {
  if (!callback_) return json_;
  return ScriptJson::binary(idBytes(callbackTable().add(callback_)), kCallbackSubtype);
}

ScriptValue ScriptValue::fromJson(const ScriptJson& json) {
  if (!isCallbackMarker(json)) return ScriptValue(json);
  auto callback = callbackTable().find(idOf(json.get_binary()));
  if (!callback) {
    throw std::runtime_error(
        "The callback of a script value is gone: the token that held it no longer exists");
  }
  return ScriptValue(std::move(callback));
}

bool operator==(const ScriptValue& a, const ScriptValue& b) {
  return a.callback_ ? a.callback_ == b.callback_ : !b.callback_ && a.json_ == b.json_;
}
