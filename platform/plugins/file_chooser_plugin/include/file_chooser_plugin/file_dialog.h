#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_engine/messenger.h"

namespace file_chooser_plugin {

struct FileDialogRequest {
  enum class Kind { openFile, chooseFolder };
  Kind kind = Kind::openFile;
  std::string initialDirectory;
  // One type group: its label and its extensions (without the dot); no
  // extensions means no filter.
  std::string filterLabel;
  std::vector<std::string> extensions;
  // The dialog's title and its buttons' labels ("_" marks the access key);
  // the toolkit's own wording where not given.
  std::optional<std::string> title = {};
  std::optional<std::string> acceptLabel = {};
  std::optional<std::string> cancelLabel = {};
};

// Called once with the chosen path, or nothing when the dialog was cancelled.
using FileDialogDone = std::function<void(std::optional<std::string>)>;

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  virtual void open(const FileDialogRequest& request, FileDialogDone done) = 0;
};

// Sets the channel's handler, asking `dialog` for the operator's choice.
void registerFileChooserChannel(ui_engine::Messenger& messenger,
                                std::shared_ptr<FileDialog> dialog);

// The system's dialog (GtkFileChooserNative), transient for the view's window.
std::shared_ptr<FileDialog> nativeFileDialog(GtkWidget* view);

// The native chooser for `request`, not yet shown; owned by the caller.
GtkFileChooserNative* createNativeFileChooser(const FileDialogRequest& request, GtkWindow* parent);

// "xlsx" -> "*.[xX][lL][sS][xX]": file names match in any letter case.
std::string caseInsensitivePattern(const std::string& extension);

}  // namespace file_chooser_plugin
