/*
 * Turns calls on the "file_chooser" channel into a FileDialogRequest, hands it to the dialog given
 * at registration and answers from that dialog's completion callback. The handler itself returns
 * as soon as the dialog has been asked, so the reply may follow much later. Arguments are read
 * before the dialog opens, so a call without initialDirectory fails without the operator seeing
 * anything.
 */
#include "file_chooser_plugin/file_dialog.h"
#include "ui_engine/method_arguments.h"

namespace file_chooser_plugin {

using ui_engine::MethodArguments;
using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

// The string argument `name`, or nothing when there is none.
std::optional<std::string> optionalString(const Variant& arguments, const char* name) {
  if (!arguments) return std::nullopt;
  Variant value =
      Variant::take(g_variant_lookup_value(arguments.get(), name, G_VARIANT_TYPE_STRING));
  // The typed lookup gives null for a missing key and also for a value of another type, so a
  // number under "title" counts as not given.
  if (!value) return std::nullopt;
  return std::string(g_variant_get_string(value.get(), nullptr));
}

}  // namespace

void registerFileChooserChannel(ui_engine::Messenger& messenger,
                                std::shared_ptr<FileDialog> dialog) {
  // The handler holds its own shared_ptr, which keeps the dialog alive for as long as the handler
  // is set.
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
    request.title = optionalString(call.arguments, "title");
    request.acceptLabel = optionalString(call.arguments, "acceptLabel");
    request.cancelLabel = optionalString(call.arguments, "cancelLabel");
    // The result is captured by copy because the operator may answer after this handler has
    // returned.
    dialog->open(request, [result](std::optional<std::string> chosen) {
      result.success(Variant::fromOptionalString(chosen));
    });
  });
}

}  // namespace file_chooser_plugin
