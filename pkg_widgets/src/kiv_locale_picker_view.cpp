#include "pkg_widgets/kiv_locale_picker_view.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/cellrendererpixbuf.h>
#include <gtkmm/cellrenderertext.h>

#include "pkg_core/kiv_logger.h"

namespace {

class Columns : public Gtk::TreeModelColumnRecord {
 public:
  Columns() {
    add(code);
    add(flag);
    add(name);
  }
  Gtk::TreeModelColumn<Glib::ustring> code;
  Gtk::TreeModelColumn<Glib::RefPtr<Gdk::Pixbuf>> flag;
  Gtk::TreeModelColumn<Glib::ustring> name;
};

const Columns& columns() {
  static const Columns instance;
  return instance;
}

}  // namespace

Glib::RefPtr<Gdk::Pixbuf> kivCountryFlag(const std::string& isoCode, int height) {
  const int width = height * 3 / 2;
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width + 2, height + 2);
  auto cr = Cairo::Context::create(surface);
  // A white frame with 1 of padding around the flag.
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  cr->translate(1, 1);
  if (isoCode == "NL") {
    const double stripe = height / 3.0;
    const double colours[3][3] = {{0xAE / 255.0, 0x1C / 255.0, 0x28 / 255.0},
                                  {1, 1, 1},
                                  {0x21 / 255.0, 0x46 / 255.0, 0x8B / 255.0}};
    for (int i = 0; i < 3; ++i) {
      cr->rectangle(0, i * stripe, width, stripe + 0.5);
      cr->set_source_rgb(colours[i][0], colours[i][1], colours[i][2]);
      cr->fill();
    }
  } else {
    const double stripe = height / 13.0;
    for (int i = 0; i < 13; ++i) {
      cr->rectangle(0, i * stripe, width, stripe + 0.5);
      if (i % 2 == 0)
        cr->set_source_rgb(0xB2 / 255.0, 0x22 / 255.0, 0x34 / 255.0);
      else
        cr->set_source_rgb(1, 1, 1);
      cr->fill();
    }
    cr->rectangle(0, 0, width * 0.4, stripe * 7);
    cr->set_source_rgb(0x3C / 255.0, 0x3B / 255.0, 0x6E / 255.0);
    cr->fill();
  }
  surface->flush();
  return Glib::wrap(gdk_pixbuf_get_from_surface(surface->cobj(), 0, 0, width + 2, height + 2));
}

KivLocalePickerView::KivLocalePickerView(KivLocaleModel& model, Fields fields)
    : model_(model),
      fields_(std::move(fields)),
      store_(Gtk::ListStore::create(columns())),
      nextFrame_(*this, [this] { follow(); }) {
  for (const std::string& code : KivLocalePicker::countries()) {
    auto row = *store_->append();
    row[columns().code] = code;
    row[columns().flag] = kivCountryFlag(code, 16);
    row[columns().name] = KivLocalePicker::languageName(code);
  }
  combo_.set_model(store_);
  auto* flag = Gtk::make_managed<Gtk::CellRendererPixbuf>();
  combo_.pack_start(*flag, false);
  combo_.add_attribute(*flag, "pixbuf", columns().flag);
  auto* name = Gtk::make_managed<Gtk::CellRendererText>();
  name->property_xpad() = 8;
  combo_.pack_start(*name, true);
  combo_.add_attribute(*name, "text", columns().name);
  combo_.set_halign(Gtk::ALIGN_CENTER);
  combo_.get_accessible()->set_name("Taal / Language");
  combo_.get_style_context()->add_class("kiv-locale-picker");
  combo_.signal_changed().connect([this] { picked(); });
  add(combo_);
  listener_ = model_.addListener([this] { nextFrame_.request(); });
  update(fields_);
}

KivLocalePickerView::~KivLocalePickerView() {
  model_.removeListener(listener_);
}

void KivLocalePickerView::update(Fields fields) {
  fields_ = std::move(fields);
  setDisabled(fields_.disabled);
  // Keyboard too: a disabled picker does not open.
  combo_.set_sensitive(!fields_.disabled);
  follow();
}

std::string KivLocalePickerView::shownCountry() const {
  auto active = combo_.get_active();
  return active ? Glib::ustring((*active)[columns().code]).raw() : std::string();
}

void KivLocalePickerView::follow() {
  const std::string country = model_.country();
  following_ = true;
  for (const auto& row : store_->children()) {
    if (Glib::ustring(row[columns().code]).raw() == country) combo_.set_active(row);
  }
  following_ = false;
}

void KivLocalePickerView::picked() {
  if (following_) return;
  const std::string code = shownCountry();
  if (code.empty()) return;
  Logger::get("KivLocalePicker").finest("KivLocalePicker._ON_ValuePicked(" + code + ")");
  KivLocalePicker::onValuePicked(
      model_, fields_.findApplication ? fields_.findApplication() : nullptr, code);
}
