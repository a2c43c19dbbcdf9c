/*
 * Checks the clipboard channel through a registered plugin, and the URI filter on its own without
 * a view.
 */
#include "drag_and_drop_plugin/drag_and_drop_plugin.h"

#include <gmock/gmock.h>

#include "drag_and_drop_plugin/dropped_uris.h"
#include "plugin_fixture.h"

using ::testing::ElementsAre;

TEST_F(PluginFixture, ClipboardTextRoundTripsThroughTheChannel) {
  registerPlugin(drag_and_drop_plugin_register_with_registrar, "DragAndDropPlugin");
  // The bullet takes several bytes in UTF-8, so a length counted in characters would cut off the
  // end of the text.
  const char* text = "Filiaal 12 • 3 exemplaren";
  ASSERT_TRUE(call("clipboard", "setText",
                   arguments().add("text", ui_engine::Variant::fromString(text)).build())
                  .isSuccess());
  ui_engine::MethodReply reply = call("clipboard", "getText");
  ASSERT_TRUE(reply.isSuccess()) << reply.error().message;
  // The reply wraps the string in a maybe value, which is null for an empty clipboard. The
  // unwrapped value is a new reference and is released below.
  GVariant* inner = g_variant_get_maybe(reply.value().get());
  ASSERT_NE(inner, nullptr);
  EXPECT_STREQ(g_variant_get_string(inner, nullptr), text);
  g_variant_unref(inner);
  EXPECT_TRUE(gtk_drag_dest_get_target_list(GTK_WIDGET(view)) != nullptr);
}

TEST(DroppedUris, OnlyLocalFilesBecomePaths) {
  // The %20 must be decoded to a space, and the web address must vanish without leaving a gap.
  const char* uris[] = {"file:///data/Tovik/a%20b.pdf", "https://example.org/x.pdf",
                        "file:///data/lijst.tsv", nullptr};
  EXPECT_THAT(drag_and_drop_plugin::localPaths(uris),
              ElementsAre("/data/Tovik/a b.pdf", "/data/lijst.tsv"));
  EXPECT_TRUE(drag_and_drop_plugin::localPaths(nullptr).empty());
}
