#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "pkg_themes/kiv_color.h"

// A web or e-mail address found in a text: where it stands (in bytes) and
// the address it opens ("mailto:" added for an e-mail address).
struct KivTextLink {
  std::size_t start;
  std::size_t length;
  std::string uri;
  bool operator==(const KivTextLink&) const = default;
};

// The web addresses (with a scheme, or starting "www.") and e-mail addresses
// of a text, in order. A period, comma or closing bracket that ends an
// address belongs to the sentence, not to the link.
std::vector<KivTextLink> kivFindLinks(const std::string& text);

// The failure box's colours: white text and yellow links on red, the red
// deep enough for both to read (4.5:1).
struct KivFailureColors {
  KivColor box;
  KivColor text;
  KivColor link;
};
KivFailureColors kivFailureColors();

// The screen shown instead of the application when it cannot start: a title
// bar and, centred, the message in a red box as selectable white text whose
// addresses are yellow links that open in the system's browser or mail
// program.
class KivFailedApplication : public Gtk::Box {
 public:
  KivFailedApplication(const std::string& title, const std::string& message);
  Gtk::Label& titleLabel() { return title_; }
  Gtk::Label& messageLabel() { return message_; }

 private:
  Gtk::Box appBar_;
  Gtk::Label title_;
  Gtk::EventBox box_;
  Gtk::Label message_;
};
