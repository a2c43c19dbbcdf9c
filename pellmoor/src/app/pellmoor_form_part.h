#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <vector>

#include "pellmoor/command_line.h"
#include "pellmoor/my_form.h"
#include "ui_engine/messenger.h"

class KivBuildContext;

// The form as the runner page places it: the job form wired to the runner's
// providers (busy flag, event bus, form-valid flag, preferences, locale),
// with the platform's file dialogs. The start-up notices of the command
// line go to the log once the form shows.
class PellmoorFormPart : public Gtk::Box {
 public:
  PellmoorFormPart(KivBuildContext& position, ui_engine::Messenger& messenger,
                   MyFormParametersProvider& form, std::vector<StartupNotice> notices);
  ~PellmoorFormPart() override;

 private:
  KivChannelPathDialogs dialogs_;
  std::unique_ptr<MyForm> form_;
  KivChangeNotifier* locale_ = nullptr;
  KivChangeNotifier::ListenerId localeListener_ = 0;
};
