/*
 * Keeps a widget's texts in the language of the locale model that applies where it sits,
 * relabelling at the start, after each move in the widget tree and when the model notifies.
 */
#include "pkg_widgets/kiv_language_follower.h"

#include "pkg_widgets/kiv_screen_host.h"

std::string kivAmbientLanguage(const Gtk::Widget& widget) {
  const KivLocaleModel* model = kivAmbient<KivLocaleModel>(widget);
  return model != nullptr ? model->language() : "nl";
}

KivLanguageFollower::KivLanguageFollower(Gtk::Widget& widget, std::function<void()> relabel)
    : widget_(widget), relabel_(std::move(relabel)) {
  moved_ = widget_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { attach(); });
  attach();
}

KivLanguageFollower::~KivLanguageFollower() {
  moved_.disconnect();
  detach();
}

void KivLanguageFollower::attach() {
  KivLocaleModel* model = kivAmbient<KivLocaleModel>(widget_);
  // An unchanged model keeps its listener; otherwise the old one is removed first, while model_
  // still points to its model.
  if (model != model_) {
    detach();
    model_ = model;
    if (model_ != nullptr) listener_ = model_->addListener([this] { relabel_(); });
  }
  relabel_();
}

void KivLanguageFollower::detach() {
  if (model_ != nullptr) model_->removeListener(listener_);
  model_ = nullptr;
}
