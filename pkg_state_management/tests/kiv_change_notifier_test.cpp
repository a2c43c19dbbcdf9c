/*
 * Checks the order of calls, removal by id, and changes to the listener list made during a
 * notification. The listeners record their calls in local variables, which are compared after each
 * round.
 */
#include "pkg_state_management/kiv_change_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KivChangeNotifier, CallsListenersInOrderUntilRemovedOrDisposed) {
  KivChangeNotifier model;
  std::vector<std::string> calls;
  auto first = model.addListener([&] { calls.push_back("first"); });
  model.addListener([&] { calls.push_back("second"); });
  model.notifyListeners();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  model.removeListener(first);
  calls.clear();
  model.notifyListeners();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  model.dispose();
  // A second dispose must change nothing.
  model.dispose();
  EXPECT_TRUE(model.disposed());
  calls.clear();
  model.notifyListeners();
  model.addListener([&] { calls.push_back("late"); });
  model.notifyListeners();
  EXPECT_TRUE(calls.empty());
}

TEST(KivChangeNotifier, OneFunctionAddedTwiceIsCalledTwiceAndRemovedOnce) {
  KivChangeNotifier model;
  int count = 0;
  auto listener = [&] { ++count; };
  auto a = model.addListener(listener);
  model.addListener(listener);
  model.notifyListeners();
  EXPECT_EQ(count, 2);
  model.removeListener(a);
  model.notifyListeners();
  // Two calls from the first round plus one from the registration that is left.
  EXPECT_EQ(count, 3);
}

TEST(KivChangeNotifier, ListenerChangesDuringNotificationTakeEffectSafely) {
  KivChangeNotifier model;
  std::vector<std::string> calls;
  KivChangeNotifier::ListenerId second = 0;
  model.addListener([&] {
    calls.push_back("first");
    // The id is read when the listener runs, by which time `second` has been assigned below.
    model.removeListener(second);
    model.addListener([&] { calls.push_back("added"); });
  });
  second = model.addListener([&] { calls.push_back("second"); });
  model.notifyListeners();
  // The removed listener was in the snapshot but is no longer in the list; the added one is in the
  // list but was not in the snapshot.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  model.notifyListeners();
  // This round adds another "added" listener, which again has to wait, so only the one from the
  // first round is heard.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(KivChangeNotifier, ListenerMayDisposeTheModel) {
  KivChangeNotifier model;
  int later = 0;
  model.addListener([&] { model.dispose(); });
  model.addListener([&] { ++later; });
  model.notifyListeners();
  // The second listener was already in the snapshot, so disposal has to stop a round that is under
  // way.
  EXPECT_EQ(later, 0);
}
