/*
 * Drives a real view inside a GTK window, with the main loop run by hand. The fixture builds a
 * fresh window, project and view for each test and counts the view's "first-frame" signals in a
 * field the tests wait on. The tests then replace the view's child, paint it into an image or send
 * it key presses, and read the outcome back from GTK.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ferrowin_test/real_input.h"
#include "main_loop_wait.h"
#include "ui_engine/application_library.h"
#include "ui_engine/ui_engine.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // gtk_init_check returns false when no display can be opened, so the test fails here instead
    // of the whole program ending.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    project = ui_engine_project_new();
    view = ui_engine_view_new(project);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // Connected before the main loop first runs, so a first frame announced from the loop is
    // counted. The unary plus turns the lambda into the plain function pointer that G_CALLBACK
    // needs.
    g_signal_connect(view, "first-frame",
                     G_CALLBACK(+[](UiEngineView*, gpointer data) { ++*static_cast<int*>(data); }),
                     &firstFrames);
  }
  void TearDown() override {
    // The window holds the view, so destroying it destroys the view too; the project reference
    // belongs to the fixture and is dropped separately.
    gtk_widget_destroy(window);
    g_object_unref(project);
  }

  GtkWidget* window = nullptr;
  UiEngineProject* project = nullptr;
  UiEngineView* view = nullptr;
  // A count rather than a flag, so that a second signal shows up as 2.
  int firstFrames = 0;
};

std::string labelText(GtkWidget* widget) {
  // The type check is false for null as well, so a view without a child gives an empty string.
  return GTK_IS_LABEL(widget) ? gtk_label_get_text(GTK_LABEL(widget)) : std::string();
}

}  // namespace

TEST_F(ViewTest, MissingApplicationLibraryIsShownAndTheFirstFrameStillComes) {
  ASSERT_TRUE(runMainLoopUntil([&] { return firstFrames == 1; }));
  // The window was never shown: the first frame does not wait for drawing.
  EXPECT_FALSE(gtk_widget_get_visible(window));
  std::string shown = labelText(gtk_bin_get_child(GTK_BIN(view)));
  std::string path = ui_engine::ApplicationLibrary::defaultPath();
  EXPECT_THAT(shown, HasSubstr("Cannot load the application library " + path));
  EXPECT_THAT(shown, HasSubstr("No such file or directory"));

  // The message is drawn on the desktop theme's own page, and taking the
  // focus (the window's only control) leaves it unselected.
  GtkWidget* message = gtk_bin_get_child(GTK_BIN(view));
  EXPECT_TRUE(gtk_style_context_has_class(gtk_widget_get_style_context(message),
                                          GTK_STYLE_CLASS_BACKGROUND));
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(message);
  // GTK can select a selectable label's whole text when it takes the focus, so the selection check
  // below means something only once the label really has it.
  ASSERT_TRUE(gtk_widget_is_focus(message));
  int start = -1;
  int end = -1;
  EXPECT_FALSE(gtk_label_get_selection_bounds(GTK_LABEL(message), &start, &end))
      << "selected from " << start << " to " << end;
}

TEST_F(ViewTest, FirstFrameComesOnceAndNewScreensReplaceTheOld) {
  ASSERT_TRUE(runMainLoopUntil([&] { return firstFrames == 1; }));
  GtkWidget* screen = gtk_label_new("second screen");
  ui_engine_view_set_root_widget(view, screen);
  // Keeps the loop turning for 50 ms so that a repeated signal would have time to arrive.
  runMainLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(firstFrames, 1);
  EXPECT_EQ(gtk_bin_get_child(GTK_BIN(view)), screen);
  // A new GTK widget starts hidden and the test never shows this one, so the view must have done
  // it.
  EXPECT_TRUE(gtk_widget_get_visible(screen));
}

TEST_F(ViewTest, RegistrarsAreNamedAndReachTheViewAndItsChannels) {
  UiEnginePluginRegistrar* registrar = ui_engine_plugin_registry_get_registrar_for_plugin(
      UI_ENGINE_PLUGIN_REGISTRY(view), "WindowManagerPlugin");
  EXPECT_STREQ(ui_engine_plugin_registrar_get_name(registrar), "WindowManagerPlugin");
  EXPECT_EQ(ui_engine_plugin_registrar_get_view(registrar), GTK_WIDGET(view));
  // Comparing addresses proves that the registrar and the view share one messenger rather than
  // holding two alike.
  EXPECT_EQ(&ui_engine_plugin_registrar_get_messenger(registrar),
            &ui_engine_view_get_messenger(view));
  // The registrar outlives the view and must then report null instead of a dangling pointer. The
  // new window gives TearDown something to destroy.
  gtk_widget_destroy(window);
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  EXPECT_EQ(ui_engine_plugin_registrar_get_view(registrar), nullptr);
  g_object_unref(registrar);
}

TEST_F(ViewTest, BackgroundColourIsPainted) {
  GdkRGBA red;
  ASSERT_TRUE(gdk_rgba_parse(&red, "#ff0000"));
  ui_engine_view_set_background_color(view, &red);
  ui_engine_view_set_root_widget(view, gtk_label_new(""));
  gtk_window_set_default_size(GTK_WINDOW(window), 64, 48);
  gtk_widget_show_all(window);
  // Mapping and size allocation happen while the loop turns, and drawing needs both; a width of 64
  // shows that the requested size has arrived.
  ASSERT_TRUE(runMainLoopUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(view)) &&
           gtk_widget_get_allocated_width(GTK_WIDGET(view)) == 64;
  }));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 48);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(GTK_WIDGET(view), cr);
  cairo_destroy(cr);
  // Flushing makes cairo finish pending drawing before the pixels are read directly from memory.
  cairo_surface_flush(surface);
  auto* pixel = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  // RGB24 keeps a pixel in a 32-bit word whose top byte is unused, so the mask drops it: pure red
  // leaves 0xff0000. Pixel 0 is the top left corner.
  EXPECT_EQ(pixel[0] & 0xffffff, 0xff0000u);
  cairo_surface_destroy(surface);
}

TEST_F(ViewTest, TabAndShiftTabGoThroughTheScreensControlsAndAround) {
  ASSERT_TRUE(runMainLoopUntil([&] { return firstFrames == 1; }));
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* buttons[] = {gtk_button_new_with_label("een"), gtk_button_new_with_label("twee"),
                          gtk_button_new_with_label("drie")};
  for (GtkWidget* button : buttons) gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
  gtk_widget_show_all(row);
  ui_engine_view_set_root_widget(view, row);
  gtk_widget_show_all(window);
  ASSERT_TRUE(runMainLoopUntil([&] { return gtk_widget_get_mapped(buttons[2]); }));
  // The key calls name no window, so this one has to hold the keyboard focus first.
  ferrowin_test::real_input::focusWindowOf(window);
  const auto focused = [&] { return gtk_window_get_focus(GTK_WINDOW(window)); };
  EXPECT_EQ(focused(), buttons[0]) << "the window starts on the screen's first control";
  // Round the controls and past the last back to the first.
  for (GtkWidget* button : {buttons[1], buttons[2], buttons[0], buttons[1]}) {
    ferrowin_test::real_input::key(GDK_KEY_Tab);
    EXPECT_EQ(focused(), button) << gtk_button_get_label(GTK_BUTTON(button));
  }
  // The Tab round ended on buttons[1], so going back reaches buttons[0] and then wraps past the
  // first to buttons[2].
  for (GtkWidget* button : {buttons[0], buttons[2]}) {
    ferrowin_test::real_input::key(GDK_KEY_Tab, {GDK_KEY_Shift_L});
    EXPECT_EQ(focused(), button) << gtk_button_get_label(GTK_BUTTON(button));
  }
}
