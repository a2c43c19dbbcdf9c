/*
 * Holds state that tells its listeners about changes, and keeps cookies in KivPreferences. The two
 * flags stay silent when set to the value they have, while a new list of warnings or errors is
 * announced even if it is equal. QueueProvider hands such lists to the matching item, so the
 * item's listeners hear of them and not the queue's.
 */
#include "pkg_simple_runner/runner_providers.h"

#include "pkg_core_ui/kiv_preferences.h"

void BusyProvider::setBusy(bool value) {
  if (busy_ == value) return;
  busy_ = value;
  notifyListeners();
}

void MyFormIsValidProvider::setIsValid(bool value) {
  if (isValid_ == value) return;
  isValid_ = value;
  notifyListeners();
}

void QueueItemProvider::setWarnings(const std::vector<KivLogInfo>& lines) {
  warnings_ = lines;
  notifyListeners();
}

void QueueItemProvider::setErrors(const std::vector<KivLogInfo>& lines) {
  errors_ = lines;
  notifyListeners();
}

void QueueProvider::clear() {
  if (items_.empty()) return;
  items_.clear();
  notifyListeners();
}

QueueItemProvider* QueueProvider::itemOf(const FormParametersProvider& formParameters) const {
  for (const auto& item : items_) {
    // Matched by id, not by address. The result is a bare pointer into items_, so do not keep it
    // past clear().
    if (item->formParameters().id() == formParameters.id()) return item.get();
  }
  return nullptr;
}

void QueueProvider::setErrors(const FormParametersProvider& formParameters,
                              const std::vector<KivLogInfo>& lines) {
  // Lines for a form that has no item in the queue are dropped.
  if (auto* item = itemOf(formParameters)) item->setErrors(lines);
}

void QueueProvider::setWarnings(const FormParametersProvider& formParameters,
                                const std::vector<KivLogInfo>& lines) {
  if (auto* item = itemOf(formParameters)) item->setWarnings(lines);
}

std::string ApplicationImpl::getCookie(const std::string& key) {
  // A missing key reads as "", so it cannot be told from a stored empty string.
  return KivPreferences::getString(key).value_or("");
}

void ApplicationImpl::setCookie(const std::string& key, const std::string& value) {
  KivPreferences::set(key, value);
}
