/*
 * Exercises ports between a worker thread and the test thread. A receive port made with a handler
 * delivers on the main loop, so those tests turn the loop until the messages are in; one made
 * without is read by a blocking receive. Ports also serve to bring the two threads to a known
 * point before a check.
 */
#include "ui_engine/message_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "main_loop_wait.h"
#include "ui_engine/worker_thread.h"

using namespace ui_engine;

TEST(MessagePort, WorkerMessagesReachTheMainLoopInOrder) {
  std::vector<std::string> received;
  // The handler runs on the test's own thread, inside the main loop, so received needs no lock.
  ReceivePort<std::string> port([&](std::string message) { received.push_back(message); });
  WorkerThread worker;
  SendPort<std::string> toMain = port.sendPort();
  worker.post([toMain] {
    for (int i = 0; i < 50; ++i) toMain.send("line " + std::to_string(i));
  });
  ASSERT_TRUE(runMainLoopUntil([&] { return received.size() == 50; }));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(received[i], "line " + std::to_string(i));
}

TEST(MessagePort, MoveOnlyMessagesPassToBothKindsOfPort) {
  std::vector<int> received;
  ReceivePort<std::unique_ptr<int>> mainPort(
      [&](std::unique_ptr<int> message) { received.push_back(*message); });
  ReceivePort<std::unique_ptr<int>> workerPort;
  WorkerThread worker;
  worker.post([toMain = mainPort.sendPort(), toWorker = workerPort.sendPort()] {
    toMain.send(std::make_unique<int>(1));
    toWorker.send(std::make_unique<int>(2));
  });
  ASSERT_TRUE(runMainLoopUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], 1);
  EXPECT_EQ(*workerPort.receive().value(), 2);
}

TEST(WorkerThread, RunsJobsInOrderAndDropsThoseNotStartedWhenDestroyed) {
  std::vector<int> ran;  // written by the worker only, read after the join
  ReceivePort<bool> started;
  ReceivePort<bool> release;
  {
    WorkerThread worker;
    worker.post([&ran] { ran.push_back(1); });
    worker.post([&ran, toTest = started.sendPort(), &release] {
      toTest.send(true);
      release.receive();
      ran.push_back(2);
    });
    worker.post([&ran] { ran.push_back(3); });
    // Job 2 is running from here on and waits for its release, so job 3 cannot have started.
    ASSERT_TRUE(started.receive().has_value());
    std::thread releaser([toWorker = release.sendPort()] {
      // Gives the end of the block time to close the job queue while job 2 is held; released
      // before that, the worker could go on to job 3. Another thread does this because the test's
      // own is stuck in the join.
      g_usleep(20000);
      toWorker.send(true);
    });
    releaser.detach();
  }  // joins: the running job finishes, job 3 never starts
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(MessagePort, RegisterAndAbortRoundTrip) {
  // The worker answers with a port of its own, through which it is told to stop.
  struct ToMain {
    std::optional<SendPort<bool>> workerPort;
    int progress = 0;
  };
  std::optional<SendPort<bool>> abort;
  std::vector<int> progress;
  ReceivePort<ToMain> mainPort([&](ToMain message) {
    if (message.workerPort)
      abort = message.workerPort;
    else
      progress.push_back(message.progress);
  });
  WorkerThread worker;
  worker.post([toMain = mainPort.sendPort()] {
    ReceivePort<bool> own;
    toMain.send(ToMain{own.sendPort(), 0});
    // Each false lets the loop make one more step, so two of them report 1 and 2. True ends the
    // job; without it the worker's join would not return.
    for (int step = 1; own.receive() != std::optional<bool>(true); ++step) {
      toMain.send(ToMain{std::nullopt, step});
    }
  });
  ASSERT_TRUE(runMainLoopUntil([&] { return abort.has_value(); }));
  abort->send(false);
  abort->send(false);
  ASSERT_TRUE(runMainLoopUntil([&] { return progress.size() == 2; }));
  abort->send(true);
  EXPECT_EQ(progress, (std::vector<int>{1, 2}));
}

TEST(MessagePort, ClosedPortsRefuseMessagesAndWakeTheReceiver) {
  ReceivePort<int> port;
  SendPort<int> sender = port.sendPort();
  std::optional<int> result = 5;
  std::thread waiter([&] { result = port.receive(); });
  // Gives the waiter time to block, so that close has to wake it.
  g_usleep(20000);
  port.close();
  waiter.join();
  EXPECT_FALSE(result.has_value());
  EXPECT_FALSE(sender.send(1));

  int delivered = 0;
  std::optional<ReceivePort<int>> mainPort;
  mainPort.emplace([&](int) { ++delivered; });
  SendPort<int> toMain = mainPort->sendPort();
  // Accepted because the port is still open, though the loop has not yet turned to deliver it.
  EXPECT_TRUE(toMain.send(1));
  mainPort.reset();  // closed before the main loop turned
  EXPECT_FALSE(toMain.send(2));
  // The condition never holds, so this just turns the loop for 50 ms, in which a stray message
  // would show.
  runMainLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(delivered, 0);
}
