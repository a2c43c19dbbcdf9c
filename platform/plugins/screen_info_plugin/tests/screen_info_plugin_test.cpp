/*
 * Checks the plug-in's replies against the test display's known size. The list is examined down to
 * its types, geometry and scale, the current screen only by its height, and an unknown method must
 * answer "not-implemented".
 */
#include "screen_info_plugin/screen_info_plugin.h"

#include "plugin_fixture.h"

namespace {

// Returns -1 when the rectangle or the number in it is missing or of another type, since a failed
// lookup leaves the value untouched. No expected number is negative, so the comparison then fails
// visibly.
double lookupNumber(GVariant* dictionary, const char* frame, const char* key) {
  GVariant* rectangle = g_variant_lookup_value(dictionary, frame, G_VARIANT_TYPE_VARDICT);
  double value = -1;
  if (rectangle) {
    g_variant_lookup(rectangle, key, "d", &value);
    g_variant_unref(rectangle);
  }
  return value;
}

class ScreenInfoPluginTest : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    registerPlugin(screen_info_plugin_register_with_registrar, "ScreenInfoPlugin");
  }
};

}  // namespace

// The test X server has one 1920 by 1080 screen.
TEST_F(ScreenInfoPluginTest, ScreenListDescribesTheMonitorsGeometryAndScale) {
  ui_engine::MethodReply reply = call("screen_info", "getScreenList");
  ASSERT_TRUE(reply.isSuccess()) << reply.error().message;
  GVariant* list = reply.value().get();
  ASSERT_TRUE(g_variant_is_of_type(list, G_VARIANT_TYPE("aa{sv}")));
  ASSERT_EQ(g_variant_n_children(list), 1u);
  // Returns a new reference, released at the end of the test.
  GVariant* screen = g_variant_get_child_value(list, 0);
  EXPECT_EQ(lookupNumber(screen, "frame", "x"), 0);
  EXPECT_EQ(lookupNumber(screen, "frame", "width"), 1920);
  EXPECT_EQ(lookupNumber(screen, "frame", "height"), 1080);
  EXPECT_EQ(lookupNumber(screen, "visibleFrame", "width"), 1920);
  double scale = 0;
  ASSERT_TRUE(g_variant_lookup(screen, "scaleFactor", "d", &scale));
  EXPECT_EQ(scale, 1);
  g_variant_unref(screen);
}

TEST_F(ScreenInfoPluginTest, CurrentScreenIsTheOneShowingTheWindow) {
  // The fixture has already realized the view and with it the window, so the monitor is found
  // through the GdkWindow and not through the primary monitor.
  gtk_widget_show(window);
  ui_engine::MethodReply reply = call("screen_info", "getCurrentScreen");
  ASSERT_TRUE(reply.isSuccess()) << reply.error().message;
  EXPECT_EQ(lookupNumber(reply.value().get(), "frame", "height"), 1080);
  EXPECT_EQ(call("screen_info", "getScreens").error().code, "not-implemented");
}
