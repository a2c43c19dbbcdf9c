/*
 * Checks what a new project returns before anything is set and that it keeps its own copy of the
 * argument vector.
 */
#include <gtest/gtest.h>

#include "ui_engine/ui_engine.h"

TEST(Project, KeepsACopyOfTheEntryPointArgumentsAndTheRendererChoice) {
  UiEngineProject* project = ui_engine_project_new();
  const char* const* none = ui_engine_project_get_entrypoint_arguments(project);
  ASSERT_NE(none, nullptr);
  // With nothing set the getter still gives a vector, holding just the terminating null.
  EXPECT_EQ(none[0], nullptr);

  gchar** arguments = g_strdupv(const_cast<gchar**>((const gchar* const[]){"", "-x", nullptr}));
  ui_engine_project_set_entrypoint_arguments(project, arguments);
  // Replacing the caller's string after the call proves a deep copy: a shared one would no longer
  // read "-x".
  g_free(arguments[1]);
  arguments[1] = g_strdup("changed");
  const char* const* kept = ui_engine_project_get_entrypoint_arguments(project);
  EXPECT_STREQ(kept[0], "");
  EXPECT_STREQ(kept[1], "-x");
  EXPECT_EQ(kept[2], nullptr);
  g_strfreev(arguments);

  EXPECT_FALSE(ui_engine_project_get_alternative_renderer(project));
  ui_engine_project_set_alternative_renderer(project, TRUE);
  EXPECT_TRUE(ui_engine_project_get_alternative_renderer(project));
  g_object_unref(project);
}
