#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_core_ui/i_application.h"
#include "pkg_widgets/kiv_border_container.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_disabled.h"
#include "ui_engine/messenger.h"

// The system's file and folder dialogs, opened without blocking: the answer
// comes later through `done`, with the chosen path, nothing (cancelled) or
// an error.
class KivPathDialogs {
 public:
  using Done = std::function<void(std::optional<std::string> path, std::exception_ptr error)>;
  virtual ~KivPathDialogs() = default;
  virtual void pickFile(const std::string& initialDirectory, const std::string& groupLabel,
                        const std::vector<std::string>& extensions, Done done) = 0;
  virtual void pickDirectory(const std::string& initialDirectory, Done done) = 0;
};

// The platform's native dialogs, reached over the channel "file_chooser"
// (methods pickFile and pickDirectory, answered with the chosen path or
// nothing). An error answer is logged at SEVERE on the picker's logger and
// handed on as the dialog's error.
class KivChannelPathDialogs : public KivPathDialogs {
 public:
  explicit KivChannelPathDialogs(ui_engine::Messenger& messenger) : messenger_(messenger) {}
  void pickFile(const std::string& initialDirectory, const std::string& groupLabel,
                const std::vector<std::string>& extensions, Done done) override;
  void pickDirectory(const std::string& initialDirectory, Done done) override;

 private:
  ui_engine::Messenger& messenger_;
};

// The label of a file dialog's type group: the hint, a blank and the
// extensions as "([pdf, xlsx])".
std::string kivFileGroupLabel(const std::string& hint, const std::vector<std::string>& extensions);
// The folder a dialog opens in: the start point if it exists, else its
// nearest existing ancestor (the current folder for an empty start point).
std::string kivExistingFolder(const std::string& start);

// A form row with which the operator picks one file or one folder: a titled
// frame showing the chosen path, a clear button (files only) and a folder
// button that opens the dialog. While the dialog is open the selector is
// busy: dimmed, its buttons inert. Whatever the dialog answers (a choice,
// cancel or an error), the selector leaves its busy state; only a choice
// changes the path, the stored preferences and calls `onChanged`.
class KivPathSelector : public KivDisabled {
 public:
  struct Fields {
    bool disabled = false;
    std::string label = {};
    std::string hint = {};
    std::string preferenceKey = {};
    std::vector<std::string> extensions = {};
    std::function<void(std::optional<std::string>)> onChanged = {};
    std::function<void()> onClear = {};
    std::optional<std::string> file = {};
    std::optional<std::string> directory = {};
    // The language of the kit's texts ("nl" or "en").
    std::function<std::string()> language = [] { return std::string("nl"); };
  };
  enum class Kind { file, directory };
  KivPathSelector(Kind kind, Fields fields, IApplication& application, KivPathDialogs& dialogs);
  ~KivPathSelector() override;
  void update(Fields fields);

  const std::string& path() const { return path_; }
  const std::string& resolvedPath() const { return resolvedPath_; }
  bool busy() const { return busy_; }
  KivFilledButton& folderButton() { return *folderButton_; }
  KivFilledButton* clearButton() { return clearButton_; }
  Gtk::Label& shownText() { return shownText_; }
  Gtk::Frame& frame() { return frame_.frame(); }

 private:
  void adoptFields();
  void rebuild();
  void select();
  void clear();

  Kind kind_;
  Fields fields_;
  IApplication& application_;
  KivPathDialogs& dialogs_;
  std::string path_;
  std::string resolvedPath_;
  bool busy_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Gtk::Box row_;
  KivBorderContainer frame_;
  Gtk::EventBox shownTextArea_;
  Gtk::Label shownText_;
  KivFilledButton* clearButton_ = nullptr;
  KivFilledButton* folderButton_ = nullptr;
};

class KivSingleFileSelector : public KivPathSelector {
 public:
  KivSingleFileSelector(Fields fields, IApplication& application, KivPathDialogs& dialogs)
      : KivPathSelector(Kind::file, std::move(fields), application, dialogs) {}
};

class KivSingleDirectorySelector : public KivPathSelector {
 public:
  KivSingleDirectorySelector(Fields fields, IApplication& application, KivPathDialogs& dialogs)
      : KivPathSelector(Kind::directory, std::move(fields), application, dialogs) {}
};
