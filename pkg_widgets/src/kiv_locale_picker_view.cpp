/*
 * Shows the selectable countries with flag and language name in a combo box tied to a
 * KivLocaleModel. A model change requests a next-frame follow, which selects the matching row; a
 * choice by the operator goes the other way, through pick to KivLocalePicker. The following_ flag
 * keeps the first direction from setting off the second. Choosing the row already shown yields no
 * combo box change, so the popup list is watched for that case.
 */
#include "pkg_widgets/kiv_locale_picker_view.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/cellrendererpixbuf.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cssprovider.h>

#include "pkg_core/kiv_logger.h"
#include "pkg_widgets/kiv_accessible_name.h"
#include "pkg_widgets/pkg_widgets_text.h"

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

// One record shared by the pickers: the stores are created from it and the cells are read through
// it, so the column indexes agree.
const Columns& columns() {
  static const Columns instance;
  return instance;
}

constexpr int kItemHeight = 48;

// Styles the widget and every part inside it, the toolkit's own parts too.
void addToTree(GtkWidget* widget, GtkCssProvider* css) {
  // A provider added to a style context applies to that widget alone, not to its children, hence
  // the recursion.
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) { addToTree(child, GTK_CSS_PROVIDER(data)); }, css);
  }
}

// The arrow 24 high and wide; while disabled the text and the arrow are grey
// 0xFFDCDCDC instead of half opacity.
constexpr char kPickerCss[] =
    "combobox.kiv-locale-picker arrow { min-width: 24px; min-height: 24px; }\n"
    "combobox.kiv-locale-picker:disabled cellview,\n"
    "combobox.kiv-locale-picker:disabled arrow { color: #DCDCDC; }";

}  // namespace

// The flag is 3 by 2 and the frame adds 2 each way: height 16 gives a width of 24 and an image of
// 26 by 18. Each code other than "NL" gets the striped flag with the blue corner.
Glib::RefPtr<Gdk::Pixbuf> kivCountryFlag(const std::string& isoCode, int height) {
  const int width = height * 3 / 2;
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width + 2, height + 2);
  auto cr = Cairo::Context::create(surface);
  // A white frame with 1 of padding around the flag.
  cr->set_source_rgb(1, 1, 1);
  // Painted before the shift, so the white covers the frame as well.
  cr->paint();
  cr->translate(1, 1);
  if (isoCode == "NL") {
    const double stripe = height / 3.0;
    const double colours[3][3] = {{0xAE / 255.0, 0x1C / 255.0, 0x28 / 255.0},
                                  {1, 1, 1},
                                  {0x21 / 255.0, 0x46 / 255.0, 0x8B / 255.0}};
    for (int i = 0; i < 3; ++i) {
      // The extra 0.5 runs under the next stripe, so no seam shows where stripes meet at a
      // fraction of a pixel, such as 16 / 3 = 5.33.
      cr->rectangle(0, i * stripe, width, stripe + 0.5);
      cr->set_source_rgb(colours[i][0], colours[i][1], colours[i][2]);
      cr->fill();
    }
  } else {
    const double stripe = height / 13.0;
    for (int i = 0; i < 13; ++i) {
      cr->rectangle(0, i * stripe, width, stripe + 0.5);
      // Even stripes are red: 0 to 12 gives seven red and six white.
      if (i % 2 == 0)
        cr->set_source_rgb(0xB2 / 255.0, 0x22 / 255.0, 0x34 / 255.0);
      else
        cr->set_source_rgb(1, 1, 1);
      cr->fill();
    }
    // The corner covers 40% of the width and the top seven stripes, about 9.6 by 8.6 at height 16.
    cr->rectangle(0, 0, width * 0.4, stripe * 7);
    cr->set_source_rgb(0x3C / 255.0, 0x3B / 255.0, 0x6E / 255.0);
    cr->fill();
  }
  // Drawing still pending in Cairo must reach the pixels before they are copied.
  surface->flush();
  return Glib::wrap(gdk_pixbuf_get_from_surface(surface->cobj(), 0, 0, width + 2, height + 2));
}

// Rows and cells are set up before the first update, which selects the model's country.
KivLocalePickerView::KivLocalePickerView(KivLocaleModel& model, Fields fields)
    : KivDisabled(false, false),
      model_(model),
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
  flag->set_fixed_size(-1, kItemHeight);
  combo_.pack_start(*flag, false);
  combo_.add_attribute(*flag, "pixbuf", columns().flag);
  auto* name = Gtk::make_managed<Gtk::CellRendererText>();
  name->property_xpad() = 8;
  combo_.pack_start(*name, true);
  combo_.add_attribute(*name, "text", columns().name);
  combo_.set_halign(Gtk::ALIGN_CENTER);
  combo_.get_style_context()->add_class("kiv-locale-picker");
  auto css = Gtk::CssProvider::create();
  css->load_from_data(kPickerCss);
  addToTree(GTK_WIDGET(combo_.gobj()), css->gobj());
  // The list is looked up at each opening rather than here, as shownAtOpen_ has to be fresh each
  // time.
  combo_.property_popup_shown().signal_changed().connect([this] {
    if (combo_.property_popup_shown()) watchList();
  });
  combo_.signal_changed().connect([this] { picked(); });
  add(combo_);
  kivFollowAccessibleName(*this, combo_);
  // The listener captures this view, so the destructor removes it and the model must outlive the
  // view.
  listener_ = model_.addListener([this] { nextFrame_.request(); });
  update(fields_);
  // Made last because its constructor calls the relabel function at once, which needs the combo
  // box and the model.
  languageFollower_ = std::make_unique<KivLanguageFollower>(*this, [this] {
    combo_.get_accessible()->set_name(PkgWidgetsText::load(model_.language()).language());
  });
}

KivLocalePickerView::~KivLocalePickerView() {
  model_.removeListener(listener_);
}

// Selects the model's country at once, without waiting for a frame.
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

// set_active emits the change signal before it returns, so the flag has to span the whole loop. A
// country missing from the list leaves the selection as it was.
void KivLocalePickerView::follow() {
  const std::string country = model_.country();
  following_ = true;
  for (const auto& row : store_->children()) {
    if (Glib::ustring(row[columns().code]).raw() == country) combo_.set_active(row);
  }
  following_ = false;
}

void KivLocalePickerView::watchList() {
  // Taken before the early return below, since it must be renewed even when the list is already
  // being watched.
  shownAtOpen_ = shownCountry();
  AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo_.gobj());
  GtkWidget* list = GTK_IS_ACCESSIBLE(accessible)
                        ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible))
                        : nullptr;
  // A second connection to the same list would report each activation twice.
  if (list == nullptr || list == watchedList_) return;
  watchedList_ = list;
  // The list names the row the operator activated, also when it is the one
  // shown already (the combo box then reports no change).
  g_signal_connect(list, "menu-activate",
                   G_CALLBACK(+[](GtkWidget*, const gchar* path, gpointer self) {
                     static_cast<KivLocalePickerView*>(self)->activated(path);
                   }),
                   this);
}

// Handles only a renewed choice of the row shown at opening. With "NL" shown, activating "NL" is
// picked here; activating another row returns, and picked handles it. The path is the row's
// position, "0" for the first.
void KivLocalePickerView::activated(const std::string& path) {
  auto row = store_->get_iter(path);
  if (!row) return;
  const std::string code = Glib::ustring((*row)[columns().code]).raw();
  // A new language is handled as the combo box's change.
  if (code != shownAtOpen_) return;
  pick(code);
}

void KivLocalePickerView::picked() {
  // The change came from follow, so the model already has this country.
  if (following_) return;
  const std::string code = shownCountry();
  if (code.empty()) return;
  pick(code);
}

// Both routes end here. Without a findApplication callback the application is passed as null.
void KivLocalePickerView::pick(const std::string& code) {
  Logger::get("KivLocalePicker").finest("KivLocalePicker._ON_ValuePicked(" + code + ")");
  KivLocalePicker::onValuePicked(
      model_, fields_.findApplication ? fields_.findApplication() : nullptr, code);
}
