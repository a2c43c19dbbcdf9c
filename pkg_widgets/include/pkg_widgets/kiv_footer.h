#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core/kiv_build_version.h"
#include "pkg_icons/kiv_icon.h"
#include "pkg_rate_limit/kiv_timers.h"
#include "pkg_themes/kiv_color.h"
#include "pkg_themes/kiv_theme_data.h"
#include "pkg_widgets/kiv_theme_follower.h"
#include "pkg_widgets/kiv_version_check.h"
#include "pkg_widgets/pkg_widgets_text.h"
#include "ui_engine/licence_registry.h"

// Opens an address in the system's browser or mail program.
using KivUriOpener = std::function<void(const std::string& uri)>;
// The system's default handler, over the window of `widget`.
KivUriOpener kivSystemUriOpener(Gtk::Widget& widget);

// The build record provided above `widget`, else the default record.
KivBuildVersion kivAmbientBuildVersion(const Gtk::Widget& widget);
// The build line's text: build, revision and version joined by " • ".
std::string kivBuildLine(const KivBuildVersion& version);

// The licence list as the about dialog shows it: per entry its packages as
// the heading, underlined, then its text; entries apart by blank lines.
std::string kivLicenceList(const std::vector<ui_engine::LicenceEntry>& entries);

// The colour of a pulse `elapsed` into it: from `begin` to `end` over one
// duration, then back over the next, and so on.
KivColor kivBlinkColor(KivColor begin, KivColor end, std::chrono::milliseconds elapsed,
                       std::chrono::milliseconds duration);

// A text whose colour pulses between two colours, driven by the frame clock;
// `times` 0 pulses for as long as it shows.
class BlinkText : public Gtk::Label {
 public:
  BlinkText(const std::string& text, KivColor begin, KivColor end,
            std::chrono::milliseconds duration = std::chrono::milliseconds(500), int times = 0);
  ~BlinkText() override;
  KivColor currentColor() const { return current_; }
  // Whether it still pulses (always, with `times` 0).
  bool pulsing() const { return tick_ != 0; }

 private:
  void paint(KivColor colour);
  KivColor begin_;
  KivColor end_;
  std::chrono::milliseconds duration_;
  int times_;
  gint64 started_ = -1;
  guint tick_ = 0;
  KivColor current_;
};

// The end of the build line: five seconds after it shows, the version check
// runs; a newer published version shows as a blinking download link, a
// failed check as a red error icon with its tooltip.
class KivParcelryVersion : public Gtk::Box {
 public:
  struct Fields {
    KivTimers* timers = nullptr;
    KivUriOpener openUri = {};
    std::function<std::string()> language = [] { return std::string("nl"); };
  };
  explicit KivParcelryVersion(Fields fields);
  ~KivParcelryVersion() override;

  // Shows what a check found (the check calls it when it ends).
  void showOutcome(const KivVersionCheckOutcome& outcome);
  BlinkText* downloadLink() const { return link_; }
  KivIcon* failureIcon() const { return failureIcon_; }
  Gtk::Widget* linkButton() const { return linkBox_; }

 private:
  void on_realize() override;
  Fields fields_;
  std::unique_ptr<KivParcelryVersionCheck> check_;
  KivVersionCheckOutcome outcome_;
  Gtk::EventBox* linkBox_ = nullptr;
  BlinkText* link_ = nullptr;
  KivIcon* failureIcon_ = nullptr;
};

// The build line of the footer: the build record's texts in small grey,
// followed by the version check.
class KivBuildVersionText : public Gtk::Box {
 public:
  explicit KivBuildVersionText(KivParcelryVersion::Fields versionCheck);
  Gtk::Label& text() { return text_; }
  KivParcelryVersion& versionCheck() { return versionCheck_; }

 private:
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;
  void restyle();
  Gtk::Label text_;
  KivParcelryVersion versionCheck_;
  KivThemeFollower theme_{*this, [this] { restyle(); }};
};

// The footer's small grey text in a theme: the kit's grey, made legible on
// the page (none: the grey itself).
KivColor kivFooterGrey(const KivThemeData* theme);

// The link to the tool's page on the package server.
class KivParcelryPage : public Gtk::Button {
 public:
  explicit KivParcelryPage(KivUriOpener openUri);

 private:
  KivUriOpener openUri_;
  KivIcon icon_;
};

// The maker's logo; a press opens the about dialog of the application, not
// modal to the rest of the window.
class KivAbout : public Gtk::Button {
 public:
  KivAbout(
      std::string title, std::function<std::string()> language = [] { return std::string("nl"); });
  ~KivAbout() override;
  // The open dialog, or null.
  Gtk::Window* dialog() const { return dialog_.get(); }

 private:
  void on_clicked() override;
  void on_hierarchy_changed(Gtk::Widget* previousTop) override;
  std::string title_;
  std::function<std::string()> language_;
  std::unique_ptr<Gtk::Window> dialog_;
};

// The maker's logo drawn `width` pixels wide.
Glib::RefPtr<Gdk::Pixbuf> kivMakerLogo(int width);
