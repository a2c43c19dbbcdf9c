#pragma once

#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "pkg_locale/kiv_locale_model.h"

// The language code ("nl" or "en") of the screen tree the widget is shown
// in; Dutch outside any tree.
std::string kivAmbientLanguage(const Gtk::Widget& widget);

// Keeps a part's texts in the language of its screen tree: calls `relabel`
// at once, whenever the widget moves to another place, and whenever the
// tree's locale model switches the language.
class KivLanguageFollower {
 public:
  KivLanguageFollower(Gtk::Widget& widget, std::function<void()> relabel);
  ~KivLanguageFollower();
  KivLanguageFollower(const KivLanguageFollower&) = delete;
  KivLanguageFollower& operator=(const KivLanguageFollower&) = delete;

 private:
  void attach();
  void detach();

  Gtk::Widget& widget_;
  std::function<void()> relabel_;
  KivLocaleModel* model_ = nullptr;
  KivChangeNotifier::ListenerId listener_ = 0;
  sigc::connection moved_;
};
