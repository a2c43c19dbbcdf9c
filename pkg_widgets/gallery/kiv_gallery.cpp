#include "kiv_gallery.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <map>

#include "pkg_application_scaffold/kiv_scaffold.h"
#include "pkg_state_management/kiv_consumer.h"
#include "pkg_state_management/kiv_provider.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_dark_mode_toggle.h"
#include "pkg_widgets/kiv_failed_application.h"
#include "pkg_widgets/kiv_footer.h"
#include "pkg_widgets/kiv_inputs.h"
#include "pkg_widgets/kiv_label.h"
#include "pkg_widgets/kiv_locale_picker_view.h"
#include "pkg_widgets/kiv_selectors.h"
#include "pkg_widgets/kiv_simple_tags.h"

namespace {

// Keeps the preferences in a map that lives as long as the gallery, so each gallery starts with
// none and nothing is carried over to the next run.
class GalleryPreferences : public IApplication {
 public:
  // An unknown key gives an empty string. The lookup also adds that key to the map, which is
  // harmless here because nothing lists the entries.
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
    // The callback is called even though nothing is chosen, so the asker still gets its answer. It
    // runs before pickFile returns.
    done(std::nullopt, nullptr);
  }
  void pickDirectory(const std::string&, Done done) override { done(std::nullopt, nullptr); }
};

// Adds a titled frame to the page and returns the horizontal box inside it, not the frame, so that
// callers pack their widgets in the right place. Both are managed, so their containers free them.
Gtk::Widget& section(Gtk::Box& page, const std::string& title) {
  auto* frame = Gtk::make_managed<Gtk::Frame>(title);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_border_width(8);
  frame->add(*row);
  page.pack_start(*frame, false, false);
  return *row;
}

// The cast to a reference throws std::bad_cast for a widget that is not a box. What section
// returns is a box, so it succeeds for the calls below.
Gtk::Box& rowOf(Gtk::Widget& widget) {
  return dynamic_cast<Gtk::Box&>(widget);
}

// Wraps a fixed string in the function form that the Fields expect for their texts. The string is
// captured by value, so the result does not depend on the caller's argument staying alive.
std::function<std::string()> text(std::string value) {
  return [value] { return value; };
}

// Packs the app bar and then one section after another, in the order they appear on screen. The
// preferences, dialogs and models are passed by reference and must stay alive for as long as the
// page is shown.
void fillPage(Gtk::Box& page, IApplication& preferences, KivPathDialogs& dialogs,
              KivLocaleModel& locale, KivDarkModeModel& darkMode) {
  auto* title = Gtk::make_managed<Gtk::Label>("Pellmoor");
  auto* feedback = Gtk::make_managed<KivIconButton>(
      KivIconButton::Fields{.icon = KivIcons::bugReport, .accessibleName = "Feedback"});
  auto* picker = Gtk::make_managed<KivLocalePickerView>(locale, KivLocalePickerView::Fields{});
  auto* divider = Gtk::make_managed<KivAppBarActionsDivider>();
  auto* start = Gtk::make_managed<KivFilledButton>(
      KivFilledButton::Fields{.icon = KivIcons::play, .label = text("Start")});
  page.pack_start(
      *Gtk::make_managed<KivAppBar>(
          *title,
          std::vector<Gtk::Widget*>{picker, divider, feedback,
                                    Gtk::make_managed<KivDarkModeToggleButton>(darkMode), start}),
      false, false);

  auto& labels = rowOf(section(page, "Labels"));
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
  // The raw string lets the JSON keep its quotation marks without escapes.
  labels.pack_start(*Gtk::make_managed<KivLabel>(
                        KivLabel::Fields{.text = text(R"({"winkel":12,"stapels":[1,2]})")}),
                    false, false);

  // These buttons get no handler, as they are here for their looks: icon alone, icon with label,
  // and disabled. The filled ones are given fixed colours, which are the same values in the light
  // and the dark page.
  auto& buttons = rowOf(section(page, "Buttons"));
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
          .icon = KivIcons::play, .label = text("Start"), .color = KivColor(0xFF6750A4)}),
      false, false);
  buttons.pack_start(
      *Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{
          .icon = KivIcons::clear, .tooltip = text("Wissen"), .color = KivColor(0xFFED2E1C)}),
      false, false);
  buttons.pack_start(
      *Gtk::make_managed<KivFilledButton>(KivFilledButton::Fields{
          .label = text("Afbreken"), .color = KivColor(0xFFFFEB3B), .disabled = true}),
      false, false);
  buttons.pack_start(*Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = true}), false,
                     false);
  buttons.pack_start(*Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = false}), false,
                     false);
  buttons.pack_start(
      *Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{.value = true, .disabled = true}), false,
      false);

  auto& selectors = dynamic_cast<Gtk::Box&>(section(page, "Selectors"));
  // section returns a horizontal box; the selectors are stacked below each other instead.
  selectors.set_orientation(Gtk::ORIENTATION_VERTICAL);
  // The three selectors show different states: a folder already filled in, a file still to be
  // chosen, and a disabled selector that does have a file.
  selectors.pack_start(
      *Gtk::make_managed<KivSingleDirectorySelector>(
          KivPathSelector::Fields{.label = "Project",
                                  .hint = "Kies de projectmap",
                                  .preferenceKey = "input.project.root",
                                  .directory = std::string("/data/projecten/week 12")},
          preferences, dialogs),
      false, false);
  selectors.pack_start(*Gtk::make_managed<KivSingleFileSelector>(
                           KivPathSelector::Fields{.label = "Winkel exemplaren",
                                                   .hint = "Kies het bestand met winkel exemplaren",
                                                   .preferenceKey = "input.tovik.winkel.exemplaren",
                                                   .extensions = {"xlsx"}},
                           preferences, dialogs),
                       false, false);
  // Designated initialisers must follow the order in which the fields are declared, which is why
  // disabled comes first here but last for the buttons above.
  selectors.pack_start(
      *Gtk::make_managed<KivSingleFileSelector>(
          KivPathSelector::Fields{.disabled = true,
                                  .label = "Extra bon items",
                                  .hint = "Kies het bestand met extra bon items",
                                  .preferenceKey = "input.tovik.extra.bon.items",
                                  .extensions = {"xlsx"},
                                  .file = std::string("/data/klanten/extra bon items.xlsx")},
          preferences, dialogs),
      false, false);

  auto& inputs = rowOf(section(page, "Inputs"));
  inputs.pack_start(
      *Gtk::make_managed<KivTextInput>(KivTextInput::Fields{
          .text = "Tovik", .label = text("Klant"), .hint = text("Naam van de klant")}),
      false, false);
  inputs.pack_start(*Gtk::make_managed<KivTextInput>(KivTextInput::Fields{
                        .text = "", .label = text("Label"), .hint = text("Tekst op het label")}),
                    false, false);
  std::vector<KivDropdownOption<std::string>> formats;
  // Each format serves as both label and value. The current choice passed to the dropdown below,
  // "A5", is the text of the first option.
  for (const char* format : {"A5", "A4"}) {
    formats.push_back({.label = text(format), .value = format, .onSelect = {}});
  }
  inputs.pack_start(*Gtk::make_managed<KivDropdown<std::string>>(formats, text("A5")), false,
                    false);

  auto& tags = rowOf(section(page, "Tags"));
  // This row may expand and fill, unlike most others, so the tags get the full width for the long
  // name.
  tags.pack_start(
      *Gtk::make_managed<KivSimpleTags>(KivSimpleTags::Fields{
          .tags = {"verdeellijst week 12",
                   "verdeellijst week 13 met een lange naam die over meer regels loopt"},
          .onTap = [](const std::string&) {},
          .onEdit = [](const std::string&) {},
          .decorationBuilder =
              [](const std::string& tag) {
                // The length decides the second colour. "verdeellijst week 12" has 20 characters
                // and gets the transparent one; the other tag is well over 25 and gets 0x406750A4,
                // whose alpha of 0x40 is about a quarter.
                return KivBorderDecoration::allRound(
                    KivColor(0xFF79747E), tag.size() > 25 ? KivColor(0x406750A4) : kKivTransparent,
                    8);
              }}),
      true, true);

  auto& footer = rowOf(section(page, "Footer"));
  footer.pack_start(*Gtk::make_managed<KivAbout>("Pellmoor"), false, false);
  footer.pack_start(*Gtk::make_managed<KivParcelryPage>(KivUriOpener{}), false, false);
  auto* buildLine = Gtk::make_managed<KivBuildVersionText>(KivParcelryVersion::Fields{});
  // The outcome is handed in directly, as a failed check without a download, so that this state
  // can be seen on the page.
  buildLine->versionCheck().showOutcome(
      {.downloadUrl = std::nullopt, .downloadText = std::nullopt, .failed = true});
  // Packed from the end, so the build line sits at the opposite side of the row from the two
  // widgets before it.
  footer.pack_end(*buildLine, false, false);

  auto& failure = rowOf(section(page, "Failure screen"));
  auto* failed = Gtk::make_managed<KivFailedApplication>(
      "Pellmoor",
      "Het programma mutool ontbreekt. Zie https://example.org/mutool of mail "
      "helpdesk@example.org.");
  // A width of -1 sets no minimum of its own, while the height is held to at least 150 pixels.
  failed->set_size_request(-1, 150);
  failure.pack_start(*failed, true, true);

  auto& icons = dynamic_cast<Gtk::Box&>(section(page, "Icons"));
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(4);
  grid->set_column_spacing(4);
  constexpr int kColumns = 34;
  // Fills the grid row by row: with 34 columns, icon 70 lands in column 70 % 34 = 2 and row 70 /
  // 34 = 2, both counted from zero. Casting the index relies on the KivIcons values running from 0
  // to kKivIconsCount - 1 without gaps.
  for (std::size_t i = 0; i < kKivIconsCount; ++i) {
    auto* icon = Gtk::make_managed<KivIcon>(static_cast<KivIcons>(i));
    // The tooltip gives the icon's text, so a picture in the grid can be matched to its entry.
    icon->set_tooltip_text(kivIconsText(static_cast<KivIcons>(i)));
    grid->attach(*icon, static_cast<int>(i % kColumns), static_cast<int>(i / kColumns));
  }
  icons.pack_start(*grid, false, false);
}

// Wraps an object in a shared_ptr whose deleter does nothing. The providers expect shared
// pointers, but sheet_ and darkMode_ are members of the gallery, and a normal deleter would
// destroy them a second time. The object must outlive every copy of the pointer.
template <class T>
std::shared_ptr<T> unowned(T& value) {
  return std::shared_ptr<T>(&value, [](T*) {});
}

// Makes a whole new page on each call and reuses no widget of the previous one. The check box
// reads the mode once, while it is built, and its handler ignores the new value and just toggles
// the model. Box and model stay in step because a change of mode brings a new page with a freshly
// read value.
Gtk::Widget* buildPage(KivDarkModeModel& darkMode, IApplication& preferences,
                       KivPathDialogs& dialogs, KivLocaleModel& locale) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  page->set_border_width(12);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*Gtk::make_managed<KivCheckBox>(KivCheckBox::Fields{
                         .value = darkMode.mode() == KivThemeMode::dark,
                         .onChanged = [&darkMode](bool) { darkMode.toggleMode(); },
                         .accessibleName = "Dark mode"}),
                     false, false);
  header->pack_start(*Gtk::make_managed<Gtk::Label>("Dark mode"), false, false);
  page->pack_start(*header, false, false);
  fillPage(*page, preferences, dialogs, locale, darkMode);
  return page;
}

}  // namespace

// The function given to locale captures this, so a Fakes object must stay at one address, which
// the unique_ptr in KivGallery provides. preferences is declared before locale, so it already
// exists when locale is built and is destroyed after it.
struct KivGallery::Fakes {
  GalleryPreferences preferences;
  NoDialogs dialogs;
  KivLocaleModel locale{[this]() -> IApplication* { return &preferences; }};
};

// Members are initialised in the order of the class, not of this list: style_ comes before sheet_,
// so the callback can load a sheet into it even while sheet_ is being built. The callbacks capture
// this, which ties them to this one gallery object.
KivGallery::KivGallery(KivThemeMode mode)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      fakes_(std::make_unique<Fakes>()),
      darkMode_(mode),
      sheet_(
          themes_, darkMode_, [] { return false; },
          [this](const std::string& css) { style_.load(css); }),
      host_(*this) {
  // Set before the first page is built, so that page already finds the Dutch locale.
  fakes_->locale.setLocale("nl_NL");
  pack_start(slot_, true, true);
  // Each place call returns the context for the next level, which puts the consumer below both
  // providers. dispose is false because the gallery owns the provided objects as members.
  KivBuildContext& sheet = KivProvider<KivThemeStyleSheet>::place(
      host_.root(),
      {.create = [this](KivBuildContext&) { return unowned(sheet_); }, .dispose = false});
  KivBuildContext& dark = KivProvider<KivDarkModeModel>::place(
      sheet, {.create = [this](KivBuildContext&) { return unowned(darkMode_); }, .dispose = false});
  // The parts of the page find the theme from where they are shown.
  KivScreenHost::attach(slot_, dark);
  // The page that place returns is shown here, and the callback at the end shows those built
  // later.
  slot_.showProduct(KivConsumer<Gtk::Widget*, KivDarkModeModel>::place(
      dark,
      [this](KivBuildContext&, KivDarkModeModel& model) {
        // Counts every run of the builder, the first page included.
        ++builds_;
        return buildPage(model, fakes_->preferences, fakes_->dialogs, fakes_->locale);
      },
      [this](Gtk::Widget* page) { slot_.showProduct(page); }));
}

// Unmounts the tree while all members are still alive. The providers and the consumer refer to
// sheet_, darkMode_, slot_ and the fakes, and members are destroyed only after this body has run.
KivGallery::~KivGallery() {
  host_.root().unmount();
}
