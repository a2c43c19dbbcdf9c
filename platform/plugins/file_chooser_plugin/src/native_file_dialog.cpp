/*
 * Builds GTK's native file chooser from a request, shows it and passes the operator's choice to a
 * callback. createNativeFileChooser only configures the chooser, so it can be examined without
 * being shown; NativeFileDialog connects the response handler before showing it. The chooser and
 * the stored callback must outlive open, and both are let go in onResponse after the callback has
 * run.
 */
#include <cctype>

#include "file_chooser_plugin/file_dialog.h"

namespace file_chooser_plugin {

std::string caseInsensitivePattern(const std::string& extension) {
  std::string pattern = "*.";
  // One leading dot is dropped, so ".ods" and "ods" give the same pattern.
  for (char c : extension.substr(extension.starts_with('.') ? 1 : 0)) {
    unsigned char u = static_cast<unsigned char>(c);
    // The cast to unsigned char is needed because isalpha is undefined for negative values. Bytes
    // from 0x80 up are copied as they are, which keeps UTF-8 sequences whole; "7z" becomes
    // "*.7[zZ]".
    if (std::isalpha(u) && u < 0x80) {
      pattern += '[';
      pattern += char(std::tolower(u));
      pattern += char(std::toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // In brackets a wildcard stands for itself, so "a*" becomes "*.[aA][*]" and does not match
      // "x.abc".
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

GtkFileChooserNative* createNativeFileChooser(const FileDialogRequest& request, GtkWindow* parent) {
  bool folder = request.kind == FileDialogRequest::Kind::chooseFolder;
  // A title that is not given becomes one of these two texts, whereas a button label that is not
  // given is passed on as null, for which GTK uses its own default.
  const std::string title = request.title.value_or(folder ? "Choose folder" : "Open file");
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      title.c_str(), parent,
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      request.acceptLabel ? request.acceptLabel->c_str() : nullptr,
      request.cancelLabel ? request.cancelLabel->c_str() : nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_select_multiple(fileChooser, FALSE);
  // With local files only, the choice can be expressed as a path, which is the form onResponse
  // asks for.
  gtk_file_chooser_set_local_only(fileChooser, TRUE);
  if (!request.initialDirectory.empty()) {
    gtk_file_chooser_set_current_folder(fileChooser, request.initialDirectory.c_str());
  }
  // Extensions are ignored when choosing a folder. Without extensions no filter is added and files
  // of every type stay selectable.
  if (!folder && !request.extensions.empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, request.filterLabel.c_str());
    for (const auto& extension : request.extensions) {
      gtk_file_filter_add_pattern(filter, caseInsensitivePattern(extension).c_str());
    }
    // The chooser takes over the filter's floating reference, so it is not released here. All
    // patterns share the one filter, and a file passes when any of them matches.
    gtk_file_chooser_add_filter(fileChooser, filter);
  }
  return chooser;
}

namespace {

class NativeFileDialog : public FileDialog {
 public:
  explicit NativeFileDialog(GtkWidget* view) : view_(view) {}

  void open(const FileDialogRequest& request, FileDialogDone done) override {
    // For a view outside a window GTK returns the topmost ancestor or the view itself, hence the
    // type check; the dialog then has no parent.
    GtkWidget* toplevel = gtk_widget_get_toplevel(view_);
    GtkWindow* parent = GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
    GtkFileChooserNative* chooser = createNativeFileChooser(request, parent);
    // The callback moves to the heap because open returns before the operator answers. The
    // closure's destroy function deletes it when the signal connection goes away.
    auto* pending = new FileDialogDone(std::move(done));
    g_signal_connect_data(
        chooser, "response", G_CALLBACK(onResponse), pending,
        [](gpointer data, GClosure*) { delete static_cast<FileDialogDone*>(data); },
        GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  }

 private:
  static void onResponse(GtkNativeDialog* chooser, gint response, gpointer data) {
    std::optional<std::string> chosen;
    // Any other response, such as cancelling or closing the dialog, leaves the choice empty. The
    // path is a fresh allocation or null, and g_free accepts both.
    if (response == GTK_RESPONSE_ACCEPT) {
      gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
      if (path) chosen = path;
      g_free(path);
    }
    (*static_cast<FileDialogDone*>(data))(chosen);
    // Releasing the chooser also releases `data` through the closure.
    g_object_unref(chooser);
  }

  // Borrowed without taking a reference, so the view must still exist whenever open is called.
  GtkWidget* view_;
};

}  // namespace

std::shared_ptr<FileDialog> nativeFileDialog(GtkWidget* view) {
  return std::make_shared<NativeFileDialog>(view);
}

}  // namespace file_chooser_plugin
