#include "kiv_gallery.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <map>

#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_label.h"
#include "pkg_widgets/kiv_selectors.h"

namespace {

class GalleryPreferences : public IApplication {
 public:
  std::string getCookie(const std::string& key) override { return values_[key]; }
  void setCookie(const std::string& key, const std::string& value) override {
    values_[key] = value;
  }

 private:
  std::map<std::string, std::string> values_;
};

// The gallery opens no dialog: its folder buttons do nothing.
class NoDialogs : public KivPathDialogs {
 public:
  void pickFile(const std::string&, const std::string&, const std::vector<std::string>&,
                Done done) override {
    done(std::nullopt, nullptr);
  }
  void pickDirectory(const std::string&, Done done) override { done(std::nullopt, nullptr); }
};

Gtk::Widget& section(Gtk::Box& page, const std::string& title) {
  auto* frame = Gtk::make_managed<Gtk::Frame>(title);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_border_width(8);
  frame->add(*row);
  page.pack_start(*frame, false, false);
  return *row;
}

Gtk::Box& rowOf(Gtk::Widget& widget) {
  return dynamic_cast<Gtk::Box&>(widget);
}

std::function<std::string()> text(std::string value) {
  return [value] { return value; };
}

}  // namespace

struct KivGallery::Parts {
  GalleryPreferences preferences;
  NoDialogs dialogs;
};

KivGallery::KivGallery()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), parts_(std::make_unique<Parts>()) {
  set_border_width(12);

  auto& labels = rowOf(section(*this, "Labels"));
  labels.pack_start(*Gtk::make_managed<KivLabel>(KivLabel::Fields{.text = text("Verdeellijst")}),
                    false, false);
  labels.pack_start(*Gtk::make_managed<KivLabel>(
                        KivLabel::Fields{.text = text("hoofdletters"), .upperCase = true}),
                    false, false);
  labels.pack_start(*Gtk::make_managed<KivLabel>(KivLabel::Fields{.text = text("#ED2E1C")}), false,
                    false);
  labels.pack_start(*Gtk::make_managed<KivLabel>(
                        KivLabel::Fields{.text = text("tegel--tekst"), .viewType = ViewType::tile}),
                    false, false);
  labels.pack_start(*Gtk::make_managed<KivLabel>(
                        KivLabel::Fields{.text = text(R"({"winkel":12,"stapels":[1,2]})")}),
                    false, false);

  auto& buttons = rowOf(section(*this, "Buttons"));
  buttons.pack_start(
      *Gtk::make_managed<KivIconButton>(KivIconButton::Fields{.icon = KivIcons::bugReport}), false,
      false);
  buttons.pack_start(*Gtk::make_managed<KivIconButton>(
                         KivIconButton::Fields{.icon = KivIcons::add, .label = text("Toevoegen")}),
                     false, false);
  buttons.pack_start(*Gtk::make_managed<KivIconButton>(
                         KivIconButton::Fields{.icon = KivIcons::trash, .disabled = true}),
                     false, false);
  buttons.pack_start(
      *Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{
          .icon = KivIcons::play, .label = text("Start"), .color = Gdk::RGBA("#6750A4")}),
      false, false);
  buttons.pack_start(
      *Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{
          .icon = KivIcons::clear, .tooltip = text("Wissen"), .color = Gdk::RGBA("#ED2E1C")}),
      false, false);
  buttons.pack_start(
      *Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{
          .label = text("Afbreken"), .color = Gdk::RGBA("#FFEB3B"), .disabled = true}),
      false, false);
  buttons.pack_start(*Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = true}), false,
                     false);
  buttons.pack_start(*Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = false}), false,
                     false);
  buttons.pack_start(
      *Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = true, .disabled = true}), false,
      false);

  auto& selectors = dynamic_cast<Gtk::Box&>(section(*this, "Selectors"));
  selectors.set_orientation(Gtk::ORIENTATION_VERTICAL);
  selectors.pack_start(
      *Gtk::make_managed<KivSingleDirectorySelector>(
          KivPathSelector::Fields{.label = "Project",
                                  .hint = "Kies de projectmap",
                                  .preferenceKey = "input.project.root",
                                  .directory = std::string("/data/projecten/week 12")},
          parts_->preferences, parts_->dialogs),
      false, false);
  selectors.pack_start(*Gtk::make_managed<KivSingleFileSelector>(
                           KivPathSelector::Fields{.label = "Winkel exemplaren",
                                                   .hint = "Kies het bestand met winkel exemplaren",
                                                   .preferenceKey = "input.tovik.winkel.exemplaren",
                                                   .extensions = {"xlsx"}},
                           parts_->preferences, parts_->dialogs),
                       false, false);
  selectors.pack_start(
      *Gtk::make_managed<KivSingleFileSelector>(
          KivPathSelector::Fields{.disabled = true,
                                  .label = "Extra bon items",
                                  .hint = "Kies het bestand met extra bon items",
                                  .preferenceKey = "input.tovik.extra.bon.items",
                                  .extensions = {"xlsx"},
                                  .file = std::string("/data/klanten/extra bon items.xlsx")},
          parts_->preferences, parts_->dialogs),
      false, false);

  auto& icons = dynamic_cast<Gtk::Box&>(section(*this, "Icons"));
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(4);
  grid->set_column_spacing(4);
  constexpr int kColumns = 34;
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    auto* icon = Gtk::make_managed<KivIcon>(static_cast<KivIcons>(i));
    icon->set_tooltip_text(kivIconsText(static_cast<KivIcons>(i)));
    grid->attach(*icon, static_cast<int>(i % kColumns), static_cast<int>(i / kColumns));
  }
  icons.pack_start(*grid, false, false);
}

KivGallery::~KivGallery() = default;

void KivGallery::setDark(bool dark) {
  Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = dark;
}
