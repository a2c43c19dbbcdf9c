/*
 * Runs the plug-in against a FakeDesktopHandler, whose script logs what it is asked to open, so no
 * real application starts. One test follows a text file into that log; the other covers a missing
 * file and a type that has no application.
 */
#include "open_file_plugin/open_file_plugin.h"

#include "fake_desktop_handler.h"
#include "plugin_fixture.h"
#include "temporary_folder.h"

namespace {

class OpenFilePluginTest : public PluginFixture {
 protected:
  void SetUp() override {
    root = folder.path();
    // Made before the base SetUp because that initialises GTK, after which GLib may already have
    // read the XDG folders. It is an optional so that it can be built at this point, once root is
    // known.
    handler.emplace(root);
    PluginFixture::SetUp();
    registerPlugin(open_file_plugin_register_with_registrar, "OpenFilePlugin");
  }
  ui_engine::MethodReply open(const std::filesystem::path& path) {
    return call("open_file", "open",
                arguments().add("path", ui_engine::Variant::fromString(path.string())).build());
  }
  TemporaryFolder folder;
  std::filesystem::path root;
  std::optional<FakeDesktopHandler> handler;
};

}  // namespace

TEST_F(OpenFilePluginTest, FileOpensInTheDefaultApplicationOfItsType) {
  std::filesystem::path report = root / "vergaarlijst.txt";
  std::ofstream(report) << "Filiaal 1\n";
  ui_engine::MethodReply reply = open(report);
  ASSERT_TRUE(reply.isSuccess()) << reply.error().message;
  // The script runs as a separate process, so its log is polled while the main loop runs. It ends
  // each path with a newline.
  EXPECT_TRUE(runMainLoopUntil([&] { return handler->opened() == report.string() + "\n"; }))
      << handler->opened();
}

TEST_F(OpenFilePluginTest, MissingFilesAndFilesWithoutApplicationAreErrors) {
  ui_engine::MethodReply missing = open(root / "nothing.txt");
  ASSERT_FALSE(missing.isSuccess());
  EXPECT_EQ(missing.error().code, "file-not-found");
  EXPECT_EQ(missing.error().message, "File not found: " + (root / "nothing.txt").string());

  // The fake session registers handlers only for https, mailto and plain text, so a PNG image
  // exists but has nothing to open it.
  std::filesystem::path image = root / "picture.png";
  std::ofstream(image) << "\x89PNG\r\n\x1a\n";
  ui_engine::MethodReply noApplication = open(image);
  ASSERT_FALSE(noApplication.isSuccess());
  EXPECT_EQ(noApplication.error().code, "failed");
}
