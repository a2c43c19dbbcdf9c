#pragma once

#include <gtkmm/combobox.h>
#include <gtkmm/liststore.h>

#include <functional>

#include "pkg_core_ui/i_application.h"
#include "pkg_locale/kiv_locale_model.h"
#include "pkg_widgets/kiv_disabled.h"
#include "pkg_widgets/kiv_language_follower.h"
#include "pkg_widgets/kiv_screen_host.h"

// The flag dropdown in the window's header through which the operator picks
// the language. It follows the locale model (updated in the next frame after
// it notifies) and ignores the pointer while disabled, its text then grey.
class KivLocalePickerView : public KivDisabled {
 public:
  struct Fields {
    bool disabled = false;
    std::function<IApplication*()> findApplication = kivApplicationFromNavigator;
  };
  KivLocalePickerView(KivLocaleModel& model, Fields fields);
  ~KivLocalePickerView() override;
  void update(Fields fields);

  Gtk::ComboBox& comboBox() { return combo_; }
  // The ISO code of the country shown.
  std::string shownCountry() const;

 private:
  void follow();
  void picked();
  void pick(const std::string& code);
  // Follows the open list, so that picking the language shown is seen too.
  void watchList();
  void activated(const std::string& path);

  KivLocaleModel& model_;
  Fields fields_;
  Gtk::ComboBox combo_;
  Glib::RefPtr<Gtk::ListStore> store_;
  KivChangeNotifier::ListenerId listener_ = 0;
  KivNextFrame nextFrame_;
  bool following_ = false;
  std::string shownAtOpen_;
  GtkWidget* watchedList_ = nullptr;
  std::unique_ptr<KivLanguageFollower> languageFollower_;
};

// The flag of a country ("NL" or "US") drawn `height` pixels high.
Glib::RefPtr<Gdk::Pixbuf> kivCountryFlag(const std::string& isoCode, int height);
