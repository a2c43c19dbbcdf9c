#pragma once

#include <gtkmm/box.h>

#include <memory>

// Every part of the kit on one page, in the light or the dark look: the
// gallery program shows it, and the screenshot test compares it with its
// reference images.
class KivGallery : public Gtk::Box {
 public:
  KivGallery();
  ~KivGallery() override;

  // Switches the whole screen between the light and the dark look, live.
  static void setDark(bool dark);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
