/*
 * Connects one job form to the services found from its place in the widget tree. The constructor
 * looks up the busy flag, event bus and validity flag once, then hands the form callbacks around
 * them, so form events leave as bus events and validation results land in the validity flag. Texts
 * are looked up at each call, and a locale change makes the form refresh. The callbacks hold
 * references, so the position and the providers must outlive the form.
 */
#include "pellmoor_form_part.h"

#include <glibmm/main.h>

#include "pkg_core_ui/i_application.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_simple_runner/kiv_event_bus.h"
#include "pkg_simple_runner/runner_providers.h"
#include "pkg_simple_runner/worker_events.h"
#include "pkg_state_management/kiv_provider.h"
#include "pkg_widgets/kiv_accessible_name.h"

namespace {

// Without a locale model above the position the texts are Dutch.
std::string localeAt(KivBuildContext& position) {
  auto* locale = KivProvider<KivLocaleModel>::maybeOf(position);
  return locale != nullptr ? locale->locale() : "nl_NL";
}

}  // namespace

PellmoorFormPart::PellmoorFormPart(KivBuildContext& position, ui_engine::Messenger& messenger,
                                   MyFormParametersProvider& form,
                                   std::vector<StartupNotice> notices)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), dialogs_(messenger, [&position] {
        return lookupSimpleRunnerText(localeAt(position))->languageCode();
      }) {
  auto& busy = KivProvider<BusyProvider>::of(position);
  auto& bus = KivProvider<KivEventBus>::of(position);
  auto& valid = KivProvider<MyFormIsValidProvider>::of(position);
  // A function rather than a fixed text object, so a caller gets the language in force when it
  // asks.
  const auto text = [&position] { return lookupPellmoorText(localeAt(position)); };
  form_ = std::make_unique<MyForm>(MyForm::Context{
      .form = form,
      .busyNotifier = busy,
      .busy = [&busy] { return busy.busy(); },
      .setBusy = [&busy](bool value) { busy.setBusy(value); },
      .clearLog = [&bus] { bus.fire(ClearEvent{}); },
      .fire =
          [&bus](const FormEvent& event) {
            switch (event.kind) {
              case FormEvent::Kind::info:
                bus.fire(FormInfoEvent{event.text});
                break;
              case FormEvent::Kind::error:
                bus.fire(FormErrorEvent{event.text});
                break;
              case FormEvent::Kind::exception:
                bus.fire(ExceptionEvent{WorkerException(event.exception)});
                break;
            }
          },
      .validate = [&form, &valid] { valid.setIsValid(form.doValidate()); },
      .text = text,
      .runnerText = [&position] { return lookupSimpleRunnerText(localeAt(position)); },
      .application = KivProvider<IApplication>::of(position),
      .dialogs = dialogs_});
  pack_start(*form_, Gtk::PACK_SHRINK);
  kivFollowAccessibleName(*this, *form_);
  if (auto* locale = KivProvider<KivLocaleModel>::maybeOf(position)) {
    locale_ = locale;
    // The callback captures this object, so the listener id is kept for the destructor to take it
    // off again.
    localeListener_ = locale->addListener([this] { form_->refresh(); });
  }
  if (!notices.empty()) {
    // Once the runner page listens: the reasons the command line was not
    // taken as given.
    Glib::signal_idle().connect_once([&bus, text, notices] {
      // Runs after the constructor has returned, on its own copy of the notices and without
      // touching this object; only the bus must still exist.
      for (const StartupNotice& notice : notices) {
        bus.fire(FormErrorEvent{text()->choose(notice.dutch, notice.english)});
      }
    });
  }
}

PellmoorFormPart::~PellmoorFormPart() {
  // A locale model that outlived this widget would otherwise call refresh on a destroyed form. The
  // pointer stays null when no model was found.
  if (locale_ != nullptr) locale_->removeListener(localeListener_);
}
