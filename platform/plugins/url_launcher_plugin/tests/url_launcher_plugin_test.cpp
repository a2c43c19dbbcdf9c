/*
 * Exercises the "launch" method of the url_launcher channel against a fake desktop handler that
 * records the addresses it opens. An address with a handler must give a true result and end up in
 * that record; one without must come back as an error.
 */
#include "url_launcher_plugin/url_launcher_plugin.h"

#include "fake_desktop_handler.h"
#include "plugin_fixture.h"
#include "temporary_folder.h"

namespace {

class UrlLauncherPluginTest : public PluginFixture {
 protected:
  void SetUp() override {
    handler.emplace(folder.path());
    PluginFixture::SetUp();
    registerPlugin(url_launcher_plugin_register_with_registrar, "UrlLauncherPlugin");
  }
  // Declared before handler and so destroyed after it, which keeps the folder object in place for
  // as long as the handler built on its path.
  TemporaryFolder folder;
  std::optional<FakeDesktopHandler> handler;
};

ui_engine::Variant url(const char* address) {
  return ui_engine::MethodArguments::Builder()
      .add("url", ui_engine::Variant::fromString(address))
      .build();
}

}  // namespace

TEST_F(UrlLauncherPluginTest, AddressesGoToTheSystemsHandler) {
  const char* page = "https://parcelry.example.org/packages/pellmoor";
  ui_engine::MethodReply reply = call("url_launcher", "launch", url(page));
  ASSERT_TRUE(reply.isSuccess()) << reply.error().message;
  EXPECT_TRUE(g_variant_get_boolean(reply.value().get()));
  ASSERT_TRUE(call("url_launcher", "launch", url("mailto:support@example.org")).isSuccess());
  std::string expected = std::string(page) + "\nmailto:support@example.org\n";
  // A successful reply is not taken as proof that the handler has already run, so its record is
  // polled.
  EXPECT_TRUE(runMainLoopUntil([&] { return handler->opened() == expected; })) << handler->opened();
}

TEST_F(UrlLauncherPluginTest, AnAddressWithoutHandlerIsAnError) {
  ui_engine::MethodReply reply = call("url_launcher", "launch", url("gopher://old.example.org/"));
  ASSERT_FALSE(reply.isSuccess());
  EXPECT_EQ(reply.error().code, "failed");
  EXPECT_FALSE(reply.error().message.empty());
}
