/*
 * Gives plug-in tests a real GTK window with an engine view and lets them talk to a plug-in
 * through its channel. SetUp must run before registerPlugin, and registerPlugin before call,
 * because the registrar and the messenger both come from the view.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main_loop_wait.h"
#include "ui_engine/method_arguments.h"
#include "ui_engine/ui_engine.h"

// A window holding an engine view, with one plug-in registered on it.
class PluginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops SetUp with a failure when no display can be opened.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    UiEngineProject* project = ui_engine_project_new();
    view = ui_engine_view_new(project);
    g_object_unref(project);
    // The container takes over the view, so destroying the window takes the view along.
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // Creates the GDK windows without showing anything on screen.
    gtk_widget_realize(GTK_WIDGET(view));
  }

  void TearDown() override {
    // A test that destroys the window itself must set it to null.
    if (window) gtk_widget_destroy(window);
  }

  void registerPlugin(void (*registration)(UiEnginePluginRegistrar*), const char* name) {
    UiEnginePluginRegistrar* registrar =
        ui_engine_plugin_registry_get_registrar_for_plugin(UI_ENGINE_PLUGIN_REGISTRY(view), name);
    registration(registrar);
    g_object_unref(registrar);
  }

  ui_engine::Messenger& messenger() { return ui_engine_view_get_messenger(view); }

  // Calls a plug-in method through its channel and waits for the reply.
  ui_engine::MethodReply call(const std::string& channel, const std::string& method,
                              ui_engine::Variant arguments = {}) {
    std::optional<ui_engine::MethodReply> reply;
    messenger().platform().invoke(channel, {method, std::move(arguments)},
                                  [&](const ui_engine::MethodReply& r) { reply = r; });
    // The main loop has to run for replies that arrive later. If the wait ends without one, the
    // failure reply below lets the test go on without reading an empty optional.
    EXPECT_TRUE(runMainLoopUntil([&] { return reply.has_value(); })) << method;
    return reply.value_or(ui_engine::MethodReply::failure("test", "no reply"));
  }

  static ui_engine::MethodArguments::Builder arguments() { return {}; }

  GtkWidget* window = nullptr;
  UiEngineView* view = nullptr;
};
