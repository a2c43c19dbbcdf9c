/*
 * Checks how rebuilds, after-paint callbacks and provider lookups are tied to a window. A
 * KivScreenHost gives the window a root context; providers and consumers are placed below it, and
 * a consumer hands its widget to a slot. Change notifications only mark work for a later frame, so
 * the tests pump the main loop before they look at the result.
 */
#include <gtest/gtest.h>

#include <gtkmm/label.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_state_management/kiv_consumer.h"
#include "pkg_state_management/kiv_post_frame_callback.h"
#include "pkg_state_management/kiv_provider.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

class Count : public KivChangeNotifier {
 public:
  int value = 0;
  // The value changes before the notification, so a listener that reads it gets the new one.
  void add() {
    ++value;
    notifyListeners();
  }
};

class KivScreenHostGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
};

TEST_F(KivScreenHostGui, ConsumerRebuildsOnScreenOnceInTheNextFrameAndOnlyOnChange) {
  // Declared before the window and the host, so it outlives both the consumer and the callback
  // that refer to it.
  KivWidgetSlot slot;
  ferrowin_test::TestWindow window(slot, 200, 100);
  KivScreenHost host(window.window());
  auto count = std::make_shared<Count>();
  int builds = 0;
  // The test shares ownership of the model and goes on using it, so the provider is told not to
  // dispose of it.
  KivBuildContext& provided = KivProvider<Count>::place(
      host.root(), {.create = [count](KivBuildContext&) { return count; }, .dispose = false});
  // The first product comes back from place() and is shown here; products of later rebuilds arrive
  // through the last callback.
  slot.showProduct(KivConsumer<Gtk::Widget*, Count>::place(
      provided,
      [&builds](KivBuildContext&, Count& model) -> Gtk::Widget* {
        ++builds;
        // Makes one digit only, so the count has to stay below ten.
        return Gtk::make_managed<Gtk::Label>("count " +
                                             std::string(1, static_cast<char>('0' + model.value)));
      },
      [&slot](Gtk::Widget* product) { slot.showProduct(product); }));
  ferrowin_test::pump();
  EXPECT_EQ(builds, 1);

  count->add();
  count->add();
  EXPECT_EQ(builds, 1) << "a notification never rebuilds at once";
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return builds == 2; }));
  ferrowin_test::pump();
  EXPECT_EQ(builds, 2) << "two notifications before a frame give one rebuild";
  auto* label = dynamic_cast<Gtk::Label*>(slot.product());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "count 2");

  ferrowin_test::pump(std::chrono::milliseconds(150));
  EXPECT_EQ(builds, 2) << "frames without changes rebuild nothing";
  // No context was attached to this window, so a widget in it resolves to the host's root, not to
  // the provider's context.
  EXPECT_EQ(KivScreenHost::positionOf(*label), &host.root());
}

TEST_F(KivScreenHostGui, PostFrameCallbacksRunAfterTheWindowHasPaintedAndNotAfterTheTreeEnds) {
  Gtk::DrawingArea area;
  bool painted = false;
  area.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
    painted = true;
    return false;
  });
  auto window = std::make_unique<Gtk::Window>();
  window->add(area);
  KivScreenHost host(*window);  // the callback waits for the window to exist
  bool paintedFirst = false;
  bool ran = false;
  kivPostFrameCallback(host.root(), [&] {
    ran = true;
    // The flag is copied inside the callback, since by the time the test looks the window would
    // have painted anyway.
    paintedFirst = painted;
  });
  ferrowin_test::pump();
  EXPECT_FALSE(ran) << "no frame before the window is shown";
  window->show_all();
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return ran; }));
  EXPECT_TRUE(paintedFirst);

  KivBuildContext& child = host.root().child(typeid(int));
  bool childRan = false;
  kivPostFrameCallback(child, [&] { childRan = true; });
  // The context ends before a frame can come, and its waiting callback has to go with it.
  child.unmount();
  ferrowin_test::pump(std::chrono::milliseconds(150));
  EXPECT_FALSE(childRan);
}

TEST_F(KivScreenHostGui, ADialogFindsTheProvidersOfTheWindowItWasOpenedFor) {
  Gtk::Label content("inhoud");
  ferrowin_test::TestWindow window(content, 200, 100);
  KivScreenHost host(window.window());
  auto count = std::make_shared<Count>();
  KivBuildContext& provided = KivProvider<Count>::place(
      host.root(), {.create = [count](KivBuildContext&) { return count; }, .dispose = false});
  // Makes lookups from this window start at the provider's context; from the root, which lies
  // above it, they would miss the model.
  KivScreenHost::attach(window.window(), provided);

  Gtk::Window dialog;
  Gtk::Label inDialog("in de dialoog");
  dialog.add(inDialog);
  EXPECT_EQ(kivAmbient<Count>(inDialog), nullptr) << "a window of its own";
  // The transient parent is the only link between the two windows, and it is followed at lookup
  // time, so setting it after the first lookup still works.
  dialog.set_transient_for(window.window());
  EXPECT_EQ(kivAmbient<Count>(inDialog), count.get());
  EXPECT_EQ(kivAmbient<Count>(content), count.get());
}

}  // namespace
