/*
 * Checks that the number answered by getEngineHandle maps back to the view's widget in native
 * code, that the next number up maps to null, and that destroying the window ends the mapping.
 */
#include "engine_context_plugin/engine_context_plugin.h"

#include "plugin_fixture.h"

TEST_F(PluginFixture, EngineHandleLeadsNativeCodeBackToTheViewWhileItLives) {
  registerPlugin(engine_context_plugin_register_with_registrar, "EngineContextPlugin");
  ui_engine::MethodReply reply = call("engine_context", "getEngineHandle");
  ASSERT_TRUE(reply.isSuccess()) << reply.error().message;
  int64_t handle = g_variant_get_int64(reply.value().get());
  EXPECT_EQ(engine_context_plugin_get_view(handle), GTK_WIDGET(view));
  EXPECT_EQ(engine_context_plugin_get_view(handle + 1), nullptr);
  gtk_widget_destroy(window);
  // TearDown destroys a window that is still set, so the pointer is cleared here to avoid a second
  // destroy.
  window = nullptr;
  EXPECT_EQ(engine_context_plugin_get_view(handle), nullptr);
}
