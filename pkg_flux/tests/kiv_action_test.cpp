/*
 * Checks when listeners run, which payloads reach them and how a result completes. The fixture's
 * queue takes the tasks that `call` posts, and nothing runs until a test pumps it, so the tests
 * can look at the state between the call and a listener's turn.
 */
#include "pkg_flux/kiv_action.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

class KivActionTest : public ::testing::Test {
 protected:
  // Declared before `scope`, which refers to it: members are destroyed in reverse order, so the
  // scope ends while the queue still exists.
  KivManualTaskQueue queue;
  KivTaskQueueScope scope{queue};
};

TEST_F(KivActionTest, ListenersRunInRegistrationOrderEachInItsOwnTaskAfterTheCall) {
  KivAction<std::string> action;
  std::vector<std::string> calls;
  action.listen([&](const std::string& p) { calls.push_back("a:" + p); });
  action.listen([&](const std::string& p) { calls.push_back("b:" + p); });

  KivActionResult result = action.call("x");
  EXPECT_TRUE(calls.empty());
  // One task per listener, so the result's count goes 2, 1, 0 over the two `runNext` calls below.
  EXPECT_EQ(queue.pending(), 2u);
  EXPECT_FALSE(result.isCompleted());
  queue.runNext();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:x"}));
  EXPECT_FALSE(result.isCompleted());
  queue.runNext();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:x", "b:x"}));
  EXPECT_TRUE(result.isCompleted());
  EXPECT_FALSE(result.error());
}

TEST_F(KivActionTest, WithoutListenersTheCallCompletesAtOnce) {
  KivAction<> action;
  bool completed = false;
  // The count starts at 0, so the callback runs inside `whenComplete`, with no task involved.
  action.call().whenComplete([&](std::exception_ptr error) { completed = !error; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(KivActionTest, ThrowingListenerFailsTheResultAndOthersStillRun) {
  KivAction<int> action;
  std::vector<int> seen;
  action.listen([](const int&) { throw std::runtime_error("first"); });
  action.listen([](const int&) { throw std::runtime_error("second"); });
  action.listen([&](const int& value) { seen.push_back(value); });
  std::exception_ptr failure;
  action.call(7).whenComplete([&](std::exception_ptr error) { failure = error; });
  // The count falls 3, 2, 1, 0; the callback runs only at 0, with the exception kept from the
  // first task.
  queue.runAll();
  EXPECT_EQ(seen, (std::vector<int>{7}));
  ASSERT_TRUE(failure);
  try {
    std::rethrow_exception(failure);
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "first");
  }
}

TEST_F(KivActionTest, SubscriptionsDecideWhoReceivesWhichPayload) {
  KivAction<int> action;
  std::vector<std::string> calls;
  auto listener = [&](const int& v) { calls.push_back("l" + std::to_string(v)); };
  KivActionSubscription first = action.listen(listener);
  action.listen(listener);  // the same function twice: two registrations

  action.call(1);
  // Cancelled after the call: still receives payload 1.
  first.cancel();
  // Added after the call: does not receive payload 1.
  action.listen([&](const int& v) { calls.push_back("late" + std::to_string(v)); });
  queue.runAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"l1", "l1"}));

  calls.clear();
  action.call(2);
  queue.runAll();
  // Cancelling `first` removed one entry by identity, so the second registration of the same
  // function still gives "l2".
  EXPECT_EQ(calls, (std::vector<std::string>{"l2", "late2"}));

  first.cancel();  // a second cancel changes nothing
  calls.clear();
  action.call(3);
  queue.runAll();
  EXPECT_EQ(calls, (std::vector<std::string>{"l3", "late3"}));
}

TEST_F(KivActionTest, ListenerMayFireAnotherActionWithoutReentering) {
  KivAction<> outer;
  KivAction<> inner;
  std::vector<std::string> calls;
  outer.listen([&] {
    calls.push_back("outer");
    inner.call();
    calls.push_back("outer done");
  });
  inner.listen([&] { calls.push_back("inner"); });
  outer.call();
  queue.runAll();
  // `inner.call()` only posts a task, which waits until the outer listener has returned.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer done", "inner"}));
}
