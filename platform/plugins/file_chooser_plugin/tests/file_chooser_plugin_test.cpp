/*
 * Tests the channel, the chooser's configuration and the registered plug-in separately. The
 * channel tests put a ScriptedDialog in place of the system's dialog, so they see the exact
 * request and control the answer. The configuration tests build a native chooser without showing
 * it and read its properties back. The last fixture test runs the whole path, finding the real
 * dialog among the process's windows and answering it as the operator would.
 */
#include "file_chooser_plugin/file_chooser_plugin.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_chooser_plugin/file_dialog.h"
#include "plugin_fixture.h"
#include "temporary_folder.h"

using namespace file_chooser_plugin;
using ::testing::ElementsAre;
using ui_engine::Variant;

namespace {

// Stands in for the operator: records what the dialog was asked and answers
// with a prepared choice.
class ScriptedDialog : public FileDialog {
 public:
  // Answers before returning, unlike the native dialog, so the reply needs no response from a
  // window. An empty choice plays the part of a cancelled dialog.
  void open(const FileDialogRequest& request, FileDialogDone done) override {
    requests.push_back(request);
    done(choice);
  }
  std::vector<FileDialogRequest> requests;
  std::optional<std::string> choice;
};

std::optional<std::string> chosenPath(const ui_engine::MethodReply& reply) {
  EXPECT_TRUE(reply.isSuccess()) << reply.error().message;
  // EXPECT_TRUE records a failure but does not stop the function, so an error reply has to be left
  // here before its value is read.
  if (!reply.isSuccess()) return std::nullopt;
  GVariant* maybe = reply.value().get();
  EXPECT_TRUE(g_variant_is_of_type(maybe, G_VARIANT_TYPE("ms")));
  // A cancelled dialog is a successful reply whose maybe holds nothing. Otherwise
  // g_variant_get_maybe returns a new reference, which is released after the string is copied.
  GVariant* inner = g_variant_get_maybe(maybe);
  if (!inner) return std::nullopt;
  std::string path = g_variant_get_string(inner, nullptr);
  g_variant_unref(inner);
  return path;
}

class FileChooserPluginTest : public PluginFixture {
 protected:
  Variant pickFileArguments(const std::string& folder) {
    return arguments()
        .add("extensions", Variant::fromStrings({"xlsx", "ods", "csv"}))
        .add("label", Variant::fromString("Choose a file ([xlsx, ods, csv])"))
        .add("initialDirectory", Variant::fromString(folder))
        .build();
  }

  // The dialog window that the native chooser opened inside this process.
  GtkWidget* openDialog() {
    // Without a desktop portal the native chooser is backed by an ordinary GtkFileChooserDialog
    // that it does not expose, so the dialog is looked up among the toplevel windows. The result
    // is null when the wait ends without a match.
    GtkWidget* found = nullptr;
    runMainLoopUntil([&] {
      GList* toplevels = gtk_window_list_toplevels();
      // Only a visible dialog counts, so one that is hidden but not yet destroyed is passed over.
      // The list is freed, but its windows are borrowed.
      for (GList* item = toplevels; item; item = item->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) &&
            gtk_widget_get_visible(GTK_WIDGET(item->data)))
          found = GTK_WIDGET(item->data);
      }
      g_list_free(toplevels);
      return found != nullptr;
    });
    return found;
  }
};

}  // namespace

TEST_F(FileChooserPluginTest, PickFileHandsTheRequestToTheDialogAndAnswersTheChoice) {
  auto dialog = std::make_shared<ScriptedDialog>();
  registerFileChooserChannel(messenger(), dialog);
  dialog->choice = "/data/Tovik/winkels.xlsx";
  EXPECT_EQ(chosenPath(call("file_chooser", "pickFile", pickFileArguments("/data/Tovik"))),
            "/data/Tovik/winkels.xlsx");
  // The second call covers cancelling: the reply still succeeds but carries no path.
  dialog->choice.reset();
  EXPECT_EQ(chosenPath(call("file_chooser", "pickFile", pickFileArguments("/data"))), std::nullopt);

  ASSERT_EQ(dialog->requests.size(), 2u);
  const FileDialogRequest& request = dialog->requests[0];
  EXPECT_EQ(request.kind, FileDialogRequest::Kind::openFile);
  EXPECT_EQ(request.initialDirectory, "/data/Tovik");
  EXPECT_EQ(request.filterLabel, "Choose a file ([xlsx, ods, csv])");
  EXPECT_THAT(request.extensions, ElementsAre("xlsx", "ods", "csv"));
}

TEST_F(FileChooserPluginTest, PickDirectoryAsksForAFolder) {
  auto dialog = std::make_shared<ScriptedDialog>();
  registerFileChooserChannel(messenger(), dialog);
  dialog->choice = "/data/projects/2026-41";
  EXPECT_EQ(
      chosenPath(call("file_chooser", "pickDirectory",
                      arguments().add("initialDirectory", Variant::fromString("/data")).build())),
      "/data/projects/2026-41");
  ASSERT_EQ(dialog->requests.size(), 1u);
  EXPECT_EQ(dialog->requests[0].kind, FileDialogRequest::Kind::chooseFolder);
  EXPECT_EQ(dialog->requests[0].initialDirectory, "/data");

  // The number of requests stays at one, which shows that the missing argument stops the call
  // before the dialog is asked.
  ui_engine::MethodReply missing = call("file_chooser", "pickDirectory");
  EXPECT_FALSE(missing.isSuccess());
  EXPECT_EQ(missing.error().message, "Missing argument: initialDirectory");
  EXPECT_EQ(dialog->requests.size(), 1u);
}

TEST_F(FileChooserPluginTest, TheDialogIsWordedAsTheCallerAsksAndByTheToolkitOtherwise) {
  auto dialog = std::make_shared<ScriptedDialog>();
  registerFileChooserChannel(messenger(), dialog);
  // The reply is not looked at, since this test needs only the request that the dialog recorded.
  call("file_chooser", "pickDirectory",
       arguments()
           .add("initialDirectory", Variant::fromString("/data"))
           .add("title", Variant::fromString("Folder kiezen"))
           .add("acceptLabel", Variant::fromString("_Kiezen"))
           .add("cancelLabel", Variant::fromString("_Annuleren"))
           .build());
  call("file_chooser", "pickFile", pickFileArguments("/data"));
  ASSERT_EQ(dialog->requests.size(), 2u);
  struct Case {
    std::string title;
    const char* accept;
    const char* cancel;
  };
  // Case i belongs to request i. The second request gave no wording, so it expects the built-in
  // title "Open file" and null labels, which leave the buttons to GTK.
  const Case cases[] = {{"Folder kiezen", "_Kiezen", "_Annuleren"}, {"Open file", nullptr, nullptr}};
  for (std::size_t i = 0; i < 2; ++i) {
    GtkFileChooserNative* chooser =
        createNativeFileChooser(dialog->requests[i], GTK_WINDOW(window));
    EXPECT_EQ(gtk_native_dialog_get_title(GTK_NATIVE_DIALOG(chooser)), cases[i].title);
    // Comparing whether both are null checks the case without a label, which the string comparison
    // below skips.
    EXPECT_EQ(gtk_file_chooser_native_get_accept_label(chooser) == nullptr,
              cases[i].accept == nullptr);
    if (cases[i].accept != nullptr) {
      EXPECT_STREQ(gtk_file_chooser_native_get_accept_label(chooser), cases[i].accept);
      EXPECT_STREQ(gtk_file_chooser_native_get_cancel_label(chooser), cases[i].cancel);
    }
    g_object_unref(chooser);
  }
}

TEST_F(FileChooserPluginTest, NativeChooserOpensInTheFolderWithOneCaseInsensitiveTypeGroup) {
  TemporaryFolder temporary;
  std::string folder = temporary.path().string();
  // One extension comes without a dot and one with it, so both spellings must lead to a working
  // pattern.
  FileDialogRequest request{
      FileDialogRequest::Kind::openFile, folder, "Spreadsheet ([xlsx, ods])", {"xlsx", ".ods"}};
  GtkFileChooserNative* chooser = createNativeFileChooser(request, GTK_WINDOW(window));
  GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser);
  EXPECT_EQ(gtk_file_chooser_get_action(fileChooser), GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(fileChooser));
  GSList* filters = gtk_file_chooser_list_filters(fileChooser);
  ASSERT_EQ(g_slist_length(filters), 1u);
  GtkFileFilter* filter = GTK_FILE_FILTER(filters->data);
  // Only the list belongs to the caller; the filter is the chooser's and stays valid until the
  // chooser is released below.
  g_slist_free(filters);
  EXPECT_STREQ(gtk_file_filter_get_name(filter), "Spreadsheet ([xlsx, ods])");
  GtkFileFilterInfo info{};
  // The contains flags tell GTK which fields of the info are filled in; the pattern rules match
  // against the display name.
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  // "Winkels.XLSX" fits "*.[xX][lL][sS][xX]". "lijst.xls" lacks the fourth letter and "xlsx" lacks
  // the dot, so both are refused.
  for (auto [name, accepted] : {std::pair{"Winkels.XLSX", true}, std::pair{"lijst.ods", true},
                                std::pair{"lijst.xls", false}, std::pair{"xlsx", false}}) {
    info.display_name = name;
    EXPECT_EQ(bool(gtk_file_filter_filter(filter, &info)), accepted) << name;
  }
  g_object_unref(chooser);

  // The request keeps its extensions, so the null filter list below shows that folder mode ignores
  // them.
  request.kind = FileDialogRequest::Kind::chooseFolder;
  chooser = createNativeFileChooser(request, GTK_WINDOW(window));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)),
            GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
  EXPECT_EQ(gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser)), nullptr);
  g_object_unref(chooser);
}

TEST_F(FileChooserPluginTest, RegisteredPluginUsesTheSystemDialog) {
  registerPlugin(file_chooser_plugin_register_with_registrar, "FileChooserPlugin");
  TemporaryFolder temporary;
  std::filesystem::path folder = temporary.path();
  std::ofstream(folder / "winkels.xlsx") << "x";

  // Each round opens its own dialog, first cancelling it and then accepting a file.
  for (bool accept : {false, true}) {
    std::optional<ui_engine::MethodReply> reply;
    // Invoked directly because the fixture's call waits for the reply, and that reply cannot come
    // until the code below has answered the dialog.
    messenger().platform().invoke("file_chooser", {"pickFile", pickFileArguments(folder)},
                                  [&](const ui_engine::MethodReply& r) { reply = r; });
    GtkWidget* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    if (accept) {
      gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(dialog), (folder / "winkels.xlsx").c_str());
      // The condition never holds, so the main loop runs for the full 200 ms. This gives the
      // dialog time to load the folder and apply the selection before it is accepted.
      runMainLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    }
    // Emits the response that a click on the button would, which the native chooser passes on to
    // onResponse.
    gtk_dialog_response(GTK_DIALOG(dialog), accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(runMainLoopUntil([&] { return reply.has_value(); }));
    if (accept) {
      EXPECT_EQ(chosenPath(*reply), (folder / "winkels.xlsx").string());
    } else {
      EXPECT_EQ(chosenPath(*reply), std::nullopt);
    }
  }
}

// Uses no fixture, as the pattern is plain string work that needs neither a window nor a display.
TEST(CaseInsensitivePattern, MatchesEveryLetterCaseAndKeepsOtherCharacters) {
  EXPECT_EQ(caseInsensitivePattern("xlsx"), "*.[xX][lL][sS][xX]");
  EXPECT_EQ(caseInsensitivePattern(".tsv"), "*.[tT][sS][vV]");
  EXPECT_EQ(caseInsensitivePattern("7z"), "*.7[zZ]");
  EXPECT_EQ(caseInsensitivePattern("a*"), "*.[aA][*]");
}
