#include "pellmoor/my_form.h"

#include <glibmm/main.h>

#include <algorithm>
#include <thread>

#include "pellmoor/label_editor_dialog.h"
#include "pellmoor/label_editor_model.h"
#include "pellmoor/root_announcement.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_widgets/kiv_buttons.h"

namespace {

using CustomerSheet = FormParseHandlers::Sheet;

// The share of the window's height the distribution lists may take.
constexpr double kListAreaHeightShare = 0.35;
constexpr int kInitialWindowHeight = 720;

constexpr std::array<CustomerSheet, 3> kSheets = {CustomerSheet::tovikWinkelExemplaren,
                                                  CustomerSheet::tovikExtraBonItems,
                                                  CustomerSheet::bramwickExtraBonItems};

std::size_t indexOf(CustomerSheet sheet) {
  return static_cast<std::size_t>(sheet);
}

// Hands work to the GLib main loop of the user-interface thread; safe from
// any thread.
void onUiThread(std::function<void()> work) {
  auto* boxed = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

struct SheetTexts {
  Customer customer;
  std::string labelNl;
  std::string labelEn;
  std::string promptNl;
  std::string promptEn;
  std::string preferenceKey;
};

const std::array<SheetTexts, 3> kSheetTexts = {{
    {Customer::Tovik, "Tovik winkel exemplaren", "Tovik shop copies",
     "Selecteer Tovik winkel exemplaren spreadsheet", "Select Tovik shop copies spreadsheet",
     "input.tovik.winkel.exemplaren"},
    {Customer::Tovik, "Tovik extra bon items", "Tovik extra bon items",
     "Selecteer Tovik extra bon items spreadsheet", "Select Tovik extra bon items spreadsheet",
     "input.tovik.extra.bon.items"},
    {Customer::Bramwick, "Bramwick extra bon items", "Bramwick extra bon items",
     "Selecteer Bramwick extra bon items spreadsheet",
     "Select Bramwick extra bon items spreadsheet", "input.bramwick.extra.bon.items"},
}};

const MyFormParametersProvider::FilePtr& fileOf(const MyFormParametersProvider& form,
                                                CustomerSheet sheet) {
  switch (sheet) {
    case CustomerSheet::tovikWinkelExemplaren:
      return form.tovikWinkelExemplarenFile();
    case CustomerSheet::tovikExtraBonItems:
      return form.tovikExtraBonItemsFile();
    case CustomerSheet::bramwickExtraBonItems:
      break;
  }
  return form.bramwickExtraBonItemsFile();
}

std::optional<std::string> pathOf(const MyFormParametersProvider::FilePtr& file) {
  return file ? std::optional<std::string>(file->path()) : std::nullopt;
}

}  // namespace

MyForm::MyForm(Context context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      context_(std::move(context)),
      parseHandlers_(context_.form,
                     {.inBackground =
                          [](std::function<void()> work) { std::thread(std::move(work)).detach(); },
                      .onUiThread = onUiThread,
                      .setBusy = context_.setBusy,
                      .fire = context_.fire,
                      .validate = context_.validate}) {
  set_border_width(8);
  get_accessible()->set_name("form");
  for (const CustomerSheet sheet : kSheets)
    watched_[indexOf(sheet)].file = fileOf(context_.form, sheet);
  for (auto& watched : watched_) {
    if (watched.file) watched.resolvedPath = FileExtension::resolvedPath(*watched.file);
  }

  rootSelector_ = Gtk::make_managed<KivSingleDirectorySelector>(
      KivPathSelector::Fields{}, context_.application, context_.dialogs);
  pack_start(*rootSelector_, Gtk::PACK_SHRINK);
  pack_start(spreadsheetBox_, Gtk::PACK_SHRINK);

  listScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  listScroll_.set_propagate_natural_height(true);
  listScroll_.set_max_content_height(kListAreaHeightShare * kInitialWindowHeight);
  listScroll_.add(listBox_);
  listColumn_.pack_start(listScroll_, Gtk::PACK_EXPAND_WIDGET);
  listArea_.frame().add(listColumn_);
  pack_start(listArea_, Gtk::PACK_SHRINK);
  // The lists never take more than their share of the window's height.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    windowResized_.disconnect();
    if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      windowResized_ = window->signal_size_allocate().connect([this](Gtk::Allocation& area) {
        const int limit = std::max(80, static_cast<int>(kListAreaHeightShare * area.get_height()));
        if (limit != listScroll_.get_max_content_height())
          listScroll_.set_max_content_height(limit);
      });
    }
  });

  formListener_ = context_.form.addListener([this] {
    watchFiles();
    scheduleRebuild();
  });
  busyListener_ = context_.busyNotifier.addListener([this] { scheduleRebuild(); });
  rebuild();
}

MyForm::~MyForm() {
  *alive_ = false;
  windowResized_.disconnect();
  context_.form.removeListener(formListener_);
  context_.busyNotifier.removeListener(busyListener_);
}

std::string MyForm::choose(const std::string& dutch, const std::string& english) const {
  return context_.text()->choose(dutch, english);
}

void MyForm::on_map() {
  Gtk::Box::on_map();
  if (initialised_) return;
  initialised_ = true;
  // After the first frame: validate and read the spreadsheets the settings
  // file or the command line named.
  onUiThread([this, alive = alive_] {
    if (!*alive) return;
    context_.validate();
    // A root given at start is announced as a chosen one is.
    if (context_.form.projectRoot()) fireCustomer();
    parseHandlers_.parseAll(context_.text());
  });
}

void MyForm::watchFiles() {
  for (const CustomerSheet sheet : kSheets) {
    Watched& watched = watched_[indexOf(sheet)];
    const MyFormParametersProvider::FilePtr& current = fileOf(context_.form, sheet);
    if (current == watched.file) continue;
    const std::string path = current ? FileExtension::resolvedPath(*current) : "";
    const bool parse = current && (path != watched.resolvedPath || watched.justChosen);
    watched.file = current;
    watched.resolvedPath = path;
    watched.justChosen = false;
    if (parse) {
      onUiThread([this, alive = alive_, sheet] {
        if (*alive) parseHandlers_.parse(sheet, context_.text());
      });
    }
  }
}

void MyForm::scheduleRebuild() {
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  onUiThread([this, alive = alive_] {
    if (!*alive) return;
    rebuildQueued_ = false;
    rebuild();
  });
}

void MyForm::rebuild() {
  const bool busy = context_.busy();
  const auto runnerText = context_.runnerText();
  const auto& root = context_.form.projectRoot();
  rootSelector_->update({
      .disabled = busy,
      .label = runnerText->projectRootLabel(),
      .hint = runnerText->selectProjectRootFolder(),
      .preferenceKey = "input.project.root",
      .onChanged =
          [this](std::optional<std::string> folder) {
            if (folder) onProjectRootSelected(*folder);
          },
      .directory = root ? std::optional<std::string>(root->path()) : std::nullopt,
      .language = [runnerText] { return runnerText->languageCode(); },
  });
  rootSelector_->get_accessible()->set_name(runnerText->projectRootLabel());
  const std::string listTitle =
      choose("Selecteer te verwerken spreadsheets", "Select spreadsheets to process");
  listArea_.setTitle(listTitle);
  listArea_.get_accessible()->set_name(listTitle);
  listBox_.get_accessible()->set_name(listTitle);
  listScroll_.get_accessible()->set_name(listTitle);
  listArea_.setDisabled(busy);
  rebuildSpreadsheetSelectors();
  rebuildTags();
  rebuildSelectionBar();
  show_all();
}

void MyForm::rebuildSpreadsheetSelectors() {
  const Customer customer = context_.form.getCustomer();
  const bool busy = context_.busy();
  if (!spreadsheetSelectorsShown_ || customer != shownCustomer_) {
    // Managed parts go with their removal.
    for (Gtk::Widget* child : spreadsheetBox_.get_children()) spreadsheetBox_.remove(*child);
    spreadsheetSelectors_ = {};
    shownCustomer_ = customer;
    spreadsheetSelectorsShown_ = true;
    spreadsheetBox_.get_accessible()->set_name(choose("Klant: ", "Customer: ") +
                                               std::string(enumName(customer)));
  }
  const std::string root = context_.form.projectRoot() ? context_.form.projectRoot()->path() : "";
  for (const CustomerSheet sheet : kSheets) {
    const SheetTexts& texts = kSheetTexts[indexOf(sheet)];
    if (texts.customer != customer) continue;
    KivPathSelector::Fields fields{
        .disabled = busy,
        .label = choose(texts.labelNl, texts.labelEn),
        .hint = choose(texts.promptNl, texts.promptEn),
        .preferenceKey = texts.preferenceKey,
        .extensions = Spreadsheet::getSupportedFileExtensions(),
        .onChanged =
            [this, sheet](std::optional<std::string> file) {
              onSpreadsheetSelected(sheet, std::move(file));
            },
        .file = pathOf(fileOf(context_.form, sheet)),
        .directory = root.empty() ? std::nullopt : std::optional<std::string>(root),
        .language = [text = context_.runnerText()] { return text->languageCode(); },
    };
    KivPathSelector*& selector = spreadsheetSelectors_[indexOf(sheet)];
    if (selector == nullptr) {
      selector =
          Gtk::make_managed<KivSingleFileSelector>(fields, context_.application, context_.dialogs);
      spreadsheetBox_.pack_start(*selector, Gtk::PACK_SHRINK);
    } else {
      selector->update(fields);
    }
    selector->get_accessible()->set_name(fields.label);
  }
}

std::string MyForm::tileText(const MyFormParametersProvider::FilePtr& file) {
  return context_.form.getLabelFromFile(file) + "\n" + context_.form.getTagFromFile(*file);
}

KivBorderDecoration MyForm::decorationOf(const std::string& tile) {
  const bool selected = context_.form.isSelected(context_.form.getFileFromTag(tile));
  if (context_.busy()) {
    return KivBorderDecoration::all(selected ? KivColor(0xFF7F7F7F) : KivColor(0xFFDCDCDC),
                                    kKivTransparent, 4);
  }
  const KivColor colour = ColorExtension::fromText(MediaProduction::fromString(tile).name());
  return KivBorderDecoration::all(colour.withAlpha(selected ? 255 : 150), kKivTransparent, 4);
}

KivColor MyForm::pageColour() const {
  const KivThemeData* theme = kivAmbientTheme(*this);
  return theme != nullptr ? theme->scaffoldBackground : kKivWhite;
}

KivTagTextStyle MyForm::textStyleOf(const std::string& tile) {
  const bool selected = context_.form.isSelected(context_.form.getFileFromTag(tile));
  const KivColor colour = ColorExtension::fromText(MediaProduction::fromString(tile).name());
  const KivColor text =
      context_.busy() ? kKivWhite : ColorExtension::mostContrastingBlackOrWhite(colour);
  // Legible on the tile as it shows: its fill laid over the page.
  const KivColor fill = kivComposite(decorationOf(tile).fill, pageColour());
  return {.color = kivLegibleOn(text, {fill}, kKivTextContrast), .bold = selected};
}

void MyForm::rebuildTags() {
  const auto& files = context_.form.files();
  if (files.empty()) {
    if (tags_ != nullptr) {
      listBox_.remove(*tags_);
      tags_ = nullptr;
    }
    shownTiles_.clear();
    return;
  }
  std::vector<std::string> tiles;
  for (const auto& file : files) tiles.push_back(tileText(file));
  const bool busy = context_.busy();
  KivSimpleTags::Fields fields{
      .tags = tiles,
      .cursor = busy ? "default" : "pointer",
      .onTap =
          [this](const std::string& tile) {
            if (!context_.busy()) onTagTileClick(tile);
          },
      .onEdit =
          [this](const std::string& tile) {
            if (!context_.busy()) onTagIconClick(tile);
          },
      .decorationBuilder = [this](const std::string& tile) { return decorationOf(tile); },
      .textStyleBuilder = [this](const std::string& tile) { return textStyleOf(tile); },
      .selectedBuilder =
          [this](const std::string& tile) {
            return context_.form.isSelected(context_.form.getFileFromTag(tile));
          },
      .editNameBuilder =
          [this](const std::string& tile) {
            return choose("Bewerk pakbon tekst", "Edit picklist text") + ": " +
                   tile.substr(tile.find('\n') + 1);
          },
  };
  // The tiles are made anew only when what they show has changed.
  std::string shown = (busy ? "busy " : "idle ") + kivCssColor(pageColour());
  for (const auto& file : files) {
    shown += "\n" + std::string(context_.form.isSelected(file) ? "+" : "-") + tileText(file);
  }
  if (tags_ != nullptr && shown == shownTiles_) return;
  shownTiles_ = shown;
  if (tags_ == nullptr) {
    tags_ = Gtk::make_managed<KivSimpleTags>(fields);
    // The area's height follows the rows of tiles at the window's width (at
    // least 1280): four tiles of 240 fit a row.
    tags_->set_min_children_per_line(4);
    listBox_.pack_start(*tags_, Gtk::PACK_SHRINK);
  } else {
    tags_->update(fields);
  }
}

void MyForm::rebuildSelectionBar() {
  // Made anew only when what it shows has changed.
  const std::string shown = context_.form.files().empty()
                                ? ""
                                : std::string(context_.busy() ? "busy" : "idle") +
                                      (context_.form.dryRunPicklists() ? "+" : "-") +
                                      choose("nl", "en");
  if (shown == shownSelectionBar_) return;
  shownSelectionBar_ = shown;
  // The keyboard focus stays on the same control of the bar made anew.
  std::optional<std::size_t> focused;
  if (selectionBar_ != nullptr) {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    const Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
    const auto controls = static_cast<Gtk::Container*>(selectionBar_)->get_children();
    for (std::size_t i = 0; focus != nullptr && i < controls.size(); ++i) {
      if (focus->is_ancestor(*controls[i])) focused = i;
    }
    listColumn_.remove(*selectionBar_);
    selectionBar_ = nullptr;
  }
  if (context_.form.files().empty()) return;
  const bool busy = context_.busy();
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  bar->set_halign(Gtk::ALIGN_END);
  bar->set_size_request(-1, 40);
  bar->get_accessible()->set_name("selection");
  const auto iconButton = [&](KivIcons icon, std::string dutch, std::string english,
                              std::function<void()> action) {
    auto* button = Gtk::make_managed<KivIconButton>(
        KivIconButton::Fields{.onPressed = std::move(action),
                              .icon = icon,
                              .disabled = busy,
                              .accessibleName = choose(dutch, english)});
    button->set_tooltip_text(choose(dutch, english));
    bar->pack_start(*button, Gtk::PACK_SHRINK);
  };
  iconButton(KivIcons::add, "Alles", "All", [this] { onSelectAll(); });
  iconButton(KivIcons::remove, "Niets", "None", [this] { onSelectNone(); });
  iconButton(KivIcons::toggle, "Omkeren", "Invert", [this] { onSelectInvert(); });
  auto* dryRun = Gtk::make_managed<KivCheckBox>(
      KivCheckBox::Fields{.value = context_.form.dryRunPicklists(),
                          .disabled = busy,
                          .onChanged = [this](bool) { onToggleDryRunPicklist(); },
                          .accessibleName = "Dry-run picklists"});
  bar->pack_start(*dryRun, Gtk::PACK_SHRINK);
  auto* caption = Gtk::make_managed<KivDisabled>(busy);
  auto* text = Gtk::make_managed<Gtk::Label>("Dry-run picklists");
  caption->add(*text);
  caption->signal_button_release_event().connect([this](GdkEventButton*) {
    if (!context_.busy()) onToggleDryRunPicklist();
    return true;
  });
  bar->pack_start(*caption, Gtk::PACK_SHRINK);
  selectionBar_ = bar;
  listColumn_.pack_start(*bar, Gtk::PACK_SHRINK);
  if (focused) {
    if (auto* control = dynamic_cast<KivIconButton*>(bar->get_children().at(*focused))) {
      bar->show_all();
      control->button().grab_focus();
    }
  }
}

void MyForm::onProjectRootSelected(const std::string& folder) {
  context_.clearLog();
  try {
    context_.form.setProjectRoot(std::make_shared<const Directory>(folder));
  } catch (const std::exception& failure) {
    // A damaged settings file: the root is not taken; the operator is told.
    context_.fire(
        {FormEvent::Kind::error, choose("Instellingen van de project basis niet gelezen: ",
                                        "The project root's settings could not be read: ") +
                                     failure.what()});
  }
  context_.validate();
  fireCustomer();
}

void MyForm::fireCustomer() {
  for (const FormEvent& line : rootAnnouncement(context_.form, *context_.text()))
    context_.fire(line);
}

void MyForm::onSpreadsheetSelected(CustomerSheet sheet, std::optional<std::string> file) {
  auto chosen = file ? std::make_shared<const File>(*file) : nullptr;
  watched_[indexOf(sheet)].justChosen = chosen != nullptr;
  switch (sheet) {
    case CustomerSheet::tovikWinkelExemplaren:
      context_.form.setTovikWinkelExemplarenFile(chosen);
      context_.form.setTovikWinkelExemplarenData({});
      break;
    case CustomerSheet::tovikExtraBonItems:
      context_.form.setTovikExtraBonItemsFile(chosen);
      context_.form.setTovikExtraBonItemsData({});
      break;
    case CustomerSheet::bramwickExtraBonItems:
      context_.form.setBramwickExtraBonItemsFile(chosen);
      context_.form.setBramwickExtraBonItemsData({});
      break;
  }
  context_.validate();
}

void MyForm::onTagTileClick(const std::string& tile) {
  context_.form.doToggleSelected(context_.form.getFileFromTag(tile));
  context_.validate();
}

void MyForm::onTagIconClick(const std::string& tile) {
  const auto list = context_.form.getFileFromTag(tile);
  std::optional<LabelEditorModel> model;
  try {
    model.emplace(LabelEditorModel::forTile(context_.form, tile));
  } catch (const std::exception& failure) {
    // The list cannot be read: no dialog, the reason in the log.
    context_.fire({FormEvent::Kind::error, list->path() + ": " + failure.what()});
    return;
  }
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  labelEditor_ = std::make_unique<LabelEditorDialog>(
      window, std::move(*model), context_.text(),
      [this, alive = alive_, list](const LabelEditorModel& edited) {
        if (!*alive) return;
        edited.commit(context_.form, list);
      });
}

void MyForm::onSelectAll() {
  for (const auto& file : std::vector(context_.form.files())) context_.form.doSelect(file);
  context_.validate();
}

void MyForm::onSelectNone() {
  for (const auto& file : std::vector(context_.form.files())) context_.form.doUnselect(file);
  context_.validate();
}

void MyForm::onSelectInvert() {
  for (const auto& file : std::vector(context_.form.files())) {
    context_.form.doToggleSelected(file);
  }
  context_.validate();
}

void MyForm::onToggleDryRunPicklist() {
  context_.form.setDryRunPicklist(!context_.form.dryRunPicklists());
  context_.validate();
}
