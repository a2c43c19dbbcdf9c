#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "pellmoor/form_parse_handlers.h"
#include "pellmoor/my_form_parameters_provider.h"
#include "pellmoor/pellmoor_text.h"
#include "pkg_core_ui/i_application.h"
#include "pkg_simple_runner/simple_runner_text.h"
#include "pkg_state_management/kiv_change_notifier.h"
#include "pkg_widgets/kiv_border_container.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_disabled.h"
#include "pkg_widgets/kiv_scroll_container.h"
#include "pkg_widgets/kiv_selectors.h"
#include "pkg_widgets/kiv_simple_tags.h"
#include "pkg_widgets/kiv_theme_follower.h"

class LabelEditorDialog;

// The job form at the top of the runner page: the project root, the
// customer's spreadsheets, the distribution lists as tiles coloured by
// production route and selection, the selection bar with the dry run. It
// keeps no data: it shows the form parameters and the busy flag, and is
// rebuilt whenever either changes.
class MyForm : public Gtk::Box {
 public:
  struct Context {
    MyFormParametersProvider& form;
    // The runner's busy flag and its notifier.
    KivChangeNotifier& busyNotifier;
    std::function<bool()> busy;
    std::function<void(bool)> setBusy;
    // The runner's log: cleared, and the form's lines and failures.
    std::function<void()> clearLog;
    std::function<void(const FormEvent&)> fire;
    // doValidate, with the answer stored where the start button reads it.
    std::function<void()> validate;
    std::function<std::shared_ptr<const PellmoorText>()> text;
    std::function<std::shared_ptr<const SimpleRunnerText>()> runnerText;
    IApplication& application;
    KivPathDialogs& dialogs;
  };

  explicit MyForm(Context context);
  ~MyForm() override;

  // Rebuilds in the next frame (after a change of language).
  void refresh() { scheduleRebuild(); }

  // The handlers of the controls; the tests and the operator reach the same.
  void onProjectRootSelected(const std::string& folder);
  void onSpreadsheetSelected(FormParseHandlers::Sheet sheet, std::optional<std::string> file);
  void onTagTileClick(const std::string& tileText);
  void onTagIconClick(const std::string& tileText);
  void onSelectAll();
  void onSelectNone();
  void onSelectInvert();
  void onToggleDryRunPicklist();

  // Shown parts, for tests.
  KivSimpleTags* tags() { return tags_; }
  KivSingleDirectorySelector& rootSelector() { return *rootSelector_; }
  KivPathSelector* spreadsheetSelector(FormParseHandlers::Sheet sheet) {
    return spreadsheetSelectors_[static_cast<std::size_t>(sheet)];
  }
  Gtk::Widget* selectionBar() { return selectionBar_; }
  Gtk::ScrolledWindow& listScroll() { return listScroll_; }
  LabelEditorDialog* labelEditor() { return labelEditor_.get(); }
  // The tile text of a listed file: label, line break, tag.
  std::string tileText(const MyFormParametersProvider::FilePtr& file);

 protected:
  void on_map() override;

 private:
  void scheduleRebuild();
  void rebuild();
  void rebuildSpreadsheetSelectors();
  void rebuildTags();
  void rebuildSelectionBar();
  void watchFiles();
  KivBorderDecoration decorationOf(const std::string& tileText);
  KivTagTextStyle textStyleOf(const std::string& tileText);
  // The colour of the page the tiles lie on.
  KivColor pageColour() const;
  std::string choose(const std::string& dutch, const std::string& english) const;
  // The root's announcement (rootAnnouncement) to the log.
  void fireCustomer();

  Context context_;
  FormParseHandlers parseHandlers_;
  KivChangeNotifier::ListenerId formListener_ = 0;
  KivChangeNotifier::ListenerId busyListener_ = 0;
  bool rebuildQueued_ = false;
  bool initialised_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // The watchers of the three spreadsheet files: the file last seen, its
  // resolved path, and whether the operator just chose it.
  struct Watched {
    MyFormParametersProvider::FilePtr file;
    std::string resolvedPath;
    bool justChosen = false;
  };
  std::array<Watched, 3> watched_;

  KivSingleDirectorySelector* rootSelector_ = nullptr;
  Gtk::Box spreadsheetBox_{Gtk::ORIENTATION_VERTICAL};
  std::array<KivPathSelector*, 3> spreadsheetSelectors_{};
  Customer shownCustomer_ = Customer::Generic;
  bool spreadsheetSelectorsShown_ = false;
  KivBorderContainer listArea_;
  sigc::connection windowResized_;
  // The tiles scroll above the selection bar, which stays in sight.
  Gtk::Box listColumn_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box listBox_{Gtk::ORIENTATION_VERTICAL};
  Gtk::ScrolledWindow listScroll_;
  KivCustomScrollBehavior listDrag_{listScroll_};
  KivSimpleTags* tags_ = nullptr;
  // What the tiles show: busy, and each tile's selection and text.
  std::string shownTiles_;
  Gtk::Widget* selectionBar_ = nullptr;
  std::string shownSelectionBar_;
  std::unique_ptr<LabelEditorDialog> labelEditor_;
  // The tiles' text follows the page's colour.
  KivThemeFollower theme_{*this, [this] { rebuildTags(); }};
};
