#include "file_chooser_plugin/file_dialog.h"
#include "ui_engine/method_arguments.h"

namespace file_chooser_plugin {

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

void registerFileChooserChannel(ui_engine::Messenger& messenger,
                                std::shared_ptr<FileDialog> dialog) {
  messenger.platform().setHandler("file_chooser", [dialog](const MethodCall& call,
                                                           MethodResult result) {
    MethodArguments arguments(call.arguments);
    FileDialogRequest request;
    if (call.method == "pickFile") {
      request.kind = FileDialogRequest::Kind::openFile;
      request.extensions = arguments.strings("extensions");
      request.filterLabel = arguments.string("label");
    } else if (call.method == "pickDirectory") {
      request.kind = FileDialogRequest::Kind::chooseFolder;
    } else {
      result.error("not-implemented", "Unknown method " + call.method + " on channel file_chooser");
      return;
    }
    request.initialDirectory = arguments.string("initialDirectory");
    dialog->open(request, [result](std::optional<std::string> chosen) {
      result.success(Variant::fromOptionalString(chosen));
    });
  });
}

}  // namespace file_chooser_plugin
