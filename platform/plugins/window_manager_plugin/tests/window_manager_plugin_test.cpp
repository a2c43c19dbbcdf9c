/*
 * Drives the window_manager plug-in through its channel and checks the effect on the fixture's GTK
 * window. Plain calls wait for their reply, while the tests about timing turn the main loop until
 * a condition holds or a limit passes. The close tests detect the end of the window through a weak
 * pointer that GLib sets to null.
 */
#include "window_manager_plugin/window_manager_plugin.h"

#include <string>
#include <vector>

#include "plugin_fixture.h"

using ui_engine::MethodCall;
using ui_engine::MethodResult;
using ui_engine::Variant;

namespace {

class WindowManagerPluginTest : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    registerPlugin(window_manager_plugin_register_with_registrar, "WindowManagerPlugin");
  }

  // Expects success and returns the boolean result. A reply without a value, such as the setters
  // give, counts as false; any other value has to be a boolean.
  bool answer(const std::string& method, Variant arguments = {}) {
    ui_engine::MethodReply reply = call("window_manager", method, std::move(arguments));
    EXPECT_TRUE(reply.isSuccess()) << method << ": " << reply.error().message;
    return reply.value() && g_variant_get_boolean(reply.value().get());
  }
};

}  // namespace

TEST_F(WindowManagerPluginTest, StartUpSequenceOfTheRunner) {
  answer("ensureInitialized");
  answer("waitUntilReadyToShow");
  // Turned off first, so that the check below shows the effect of "normal" and not merely GTK's
  // default.
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  answer("setTitleBarStyle", arguments()
                                 .add("titleBarStyle", Variant::fromString("normal"))
                                 .add("windowButtonVisibility", Variant::fromBool(true))
                                 .build());
  EXPECT_TRUE(gtk_window_get_decorated(GTK_WINDOW(window)));
  EXPECT_TRUE(gtk_window_get_deletable(GTK_WINDOW(window)));
  EXPECT_FALSE(answer("isFullScreen"));
  EXPECT_FALSE(answer("isMaximized"));
  EXPECT_FALSE(answer("isMinimized"));
  auto size = [&] {
    return arguments()
        .add("width", Variant::fromDouble(1280))
        .add("height", Variant::fromDouble(720))
        .build();
  };
  answer("setMinimumSize", size());
  // Set against the default too, so that the later check proves that the call cleared it.
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
  answer("setSkipTaskbar", arguments().add("isSkipTaskbar", Variant::fromBool(false)).build());
  answer("setTitle", arguments().add("title", Variant::fromString("Pellmoor")).build());
  answer("setSize", size());
  // The preparations so far must leave the window hidden; it is for "show" to reveal it.
  EXPECT_FALSE(gtk_widget_get_visible(window));
  answer("show");
  answer("focus");

  int width = 0, height = 0;
  gtk_widget_get_size_request(window, &width, &height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(window)));
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Pellmoor");
  EXPECT_TRUE(gtk_widget_get_visible(window));
  // A resize passes through the window system, so the new size may be reported only after some
  // turns of the main loop.
  EXPECT_TRUE(runMainLoopUntil([&] {
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    return width == 1280 && height == 720;
  })) << width
      << "x" << height;
}

TEST_F(WindowManagerPluginTest, ReadyToShowWaitsForTheWindowToBeRealized) {
  // Forces the path in which the plug-in has to wait for the realize signal instead of answering
  // at once.
  gtk_widget_unrealize(window);
  bool ready = false;
  messenger().platform().invoke(
      "window_manager", {"waitUntilReadyToShow", {}},
      [&](const ui_engine::MethodReply& reply) { ready = reply.isSuccess(); });
  // This wait is meant to run out: 100 ms of main loop without a reply shows that the answer is
  // held back and not merely queued.
  EXPECT_FALSE(runMainLoopUntil([&] { return ready; }, std::chrono::milliseconds(100)));
  gtk_widget_realize(window);
  EXPECT_TRUE(runMainLoopUntil([&] { return ready; }));
}

TEST_F(WindowManagerPluginTest, CloseIsReportedToTheApplicationAndNotHeldBack) {
  std::vector<std::string> events;
  // Holding a copy here keeps the call open; if every copy were dropped, it would be answered with
  // "no-reply".
  std::optional<MethodResult> unanswered;
  messenger().application().setHandler(
      "window_manager", [&](const MethodCall& call, MethodResult result) {
        events.push_back(call.method + " " +
                         ui_engine::MethodArguments(call.arguments).string("eventName"));
        unanswered = result;  // still busy with it when the window goes
      });
  GtkWidget* closing = window;
  // GLib clears the member window when the object goes, which ends the wait below; closing keeps
  // the address for the calls made before that.
  g_object_add_weak_pointer(G_OBJECT(closing), reinterpret_cast<gpointer*>(&window));
  gtk_widget_show(closing);
  gtk_window_close(GTK_WINDOW(closing));
  gtk_window_close(GTK_WINDOW(closing));  // a second request while the first is on its way
  ASSERT_TRUE(runMainLoopUntil([&] { return window == nullptr; }));
  // Two requests give one event, since the first leaves its mark on the window.
  EXPECT_EQ(events, std::vector<std::string>{"onEvent close"});
}

TEST_F(WindowManagerPluginTest, WindowClosesAlsoWithoutAnApplicationListening) {
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
  // The event call finds no handler, but it was sent without a reply handler, so the error goes
  // nowhere and the idle callback still destroys the window.
  gtk_window_close(GTK_WINDOW(window));
  EXPECT_TRUE(runMainLoopUntil([&] { return window == nullptr; }));
}

TEST_F(WindowManagerPluginTest, BadCallsAreAnsweredWithErrors) {
  struct Case {
    std::string method;
    Variant arguments;
    std::string code;
  };
  // Each code has its own source: "fly" matches no method, "setTitle" without a title throws and
  // the channel reports "failed", and "fancy" is refused by the style check before the window is
  // changed.
  for (const Case& c : {Case{"fly", {}, "not-implemented"}, Case{"setTitle", {}, "failed"},
                        Case{"setTitleBarStyle",
                             arguments()
                                 .add("titleBarStyle", Variant::fromString("fancy"))
                                 .add("windowButtonVisibility", Variant::fromBool(true))
                                 .build(),
                             "bad-arguments"}}) {
    ui_engine::MethodReply reply = call("window_manager", c.method, c.arguments);
    ASSERT_FALSE(reply.isSuccess()) << c.method;
    EXPECT_EQ(reply.error().code, c.code) << c.method;
  }
}
