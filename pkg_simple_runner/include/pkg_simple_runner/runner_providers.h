#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pkg_core_ui/i_application.h"
#include "pkg_simple_runner/form_parameters_provider.h"
#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_widgets/kiv_log_info.h"

// The small observable values that the form, the runner and the runner page
// share for the life of the window.

// Whether a run (or the form's own work) is under way.
class BusyProvider : public KivChangeNotifier {
 public:
  bool busy() const { return busy_; }
  bool isNotBusy() const { return !busy_; }
  // Stores and notifies only when the value changes.
  void setBusy(bool value);

 private:
  bool busy_ = false;
};

// Whether the form's last validation passed; the Start button follows it.
class MyFormIsValidProvider : public KivChangeNotifier {
 public:
  bool isValid() const { return isValid_; }
  void setIsValid(bool value);

 private:
  bool isValid_ = false;
};

// One queued form with the warnings and errors of its last run.
class QueueItemProvider : public KivChangeNotifier {
 public:
  explicit QueueItemProvider(std::shared_ptr<FormParametersProvider> formParameters)
      : formParameters_(std::move(formParameters)) {}
  const FormParametersProvider& formParameters() const { return *formParameters_; }
  const std::vector<KivLogInfo>& warnings() const { return warnings_; }
  const std::vector<KivLogInfo>& errors() const { return errors_; }
  void setWarnings(const std::vector<KivLogInfo>& lines);
  void setErrors(const std::vector<KivLogInfo>& lines);

 private:
  std::shared_ptr<FormParametersProvider> formParameters_;
  std::vector<KivLogInfo> warnings_;
  std::vector<KivLogInfo> errors_;
};

// Forms queued for a run; the runner reports a finished run's errors and
// warnings to the item of its form.
class QueueProvider : public KivChangeNotifier {
 public:
  const std::vector<std::shared_ptr<QueueItemProvider>>& items() const { return items_; }
  bool isEmpty() const { return items_.empty(); }
  // Empties a non-empty queue and notifies; nothing on an empty one.
  void clear();
  // The first item of the same form (by id) takes the lines; nothing when
  // the form is not queued.
  void setErrors(const FormParametersProvider& formParameters,
                 const std::vector<KivLogInfo>& lines);
  void setWarnings(const FormParametersProvider& formParameters,
                   const std::vector<KivLogInfo>& lines);

 private:
  QueueItemProvider* itemOf(const FormParametersProvider& formParameters) const;
  std::vector<std::shared_ptr<QueueItemProvider>> items_;
};

class CanForwardToProvider : public KivChangeNotifier {
 public:
  bool canForwardTo() const { return canForwardTo_; }

 private:
  bool canForwardTo_ = false;
};

// Flags of the page's header and footer parts.
class HeaderProvider : public KivChangeNotifier {
 public:
  bool showLocale = true;
  bool showDarkMode = true;
};

class FooterProvider : public KivChangeNotifier {
 public:
  bool showAbout = true;
  bool showPackagePage = true;
  bool showFeedback = true;
  bool showBuildVersion = true;
};

class KivBuildContext;
namespace Gtk {
class Widget;
}

// The application's hooks into the page. The header and footer builders
// make a (managed) part placed before the locale picker and last in the
// footer row; the wrapper receives the provider tree's root and may wrap it.
struct HeaderWidgetsBuilder {
  std::function<Gtk::Widget*(KivBuildContext&)> builder;
};
struct FooterWidgetsBuilder {
  std::function<Gtk::Widget*(KivBuildContext&)> builder;
};
struct ApplicationWrapperBuilder {
  std::function<Gtk::Widget*(Gtk::Widget*)> builder;
};

// The application interface over the platform's preferences store.
class ApplicationImpl : public IApplication {
 public:
  std::string getCookie(const std::string& key) override;
  void setCookie(const std::string& key, const std::string& value) override;
};
