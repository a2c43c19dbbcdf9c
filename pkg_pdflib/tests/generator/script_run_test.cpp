// Whole runs of a script controller against the recording fake engine: the
// order of listener events, abort between documents, validation failures and
// the runner.

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/generator_runner.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "player_test_support.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// These tests run whole scripts: small token trees are built with the two helpers here, played by
// a controller or by GeneratorRunner on the fake engine, and judged by the recorded listener
// events and engine calls. A run validates the tree first, then plays the documents one after
// another and polls for an abort after each. The recorder serves as controller listener, task
// listener and abort provider at once, so its single list shows the order across all three. The
// token factory slot is shared by all controllers, which is why some tests check that it is empty.
std::shared_ptr<Document> document(const std::string& name, int pages) {
  TokenList children;
  for (int i = 0; i < pages; ++i) children.push_back(std::make_shared<Page>());
  return std::make_shared<Document>(std::move(children), name);
}

std::shared_ptr<Pdflib> root(TokenList documents) {
  return std::make_shared<Pdflib>(std::move(documents));
}

// Fits documents of two pages only: the progress value is the share of pages done, 1 of 2 giving
// 50 and 2 of 2 giving 100. The file is announced before the document ends, and the abort poll
// comes last, when the document is complete.
std::vector<std::string> eventsOfDocument(const std::string& file, int index, int count) {
  return {"start document",
          "start page",
          "end page",
          "progress 50",
          "start page",
          "end page",
          "progress 100",
          "file created " + file,
          "progression " + intToText(index) + "/" + intToText(count),
          "end document",
          "abort poll"};
}

TEST(ScriptRunTest, EventsOfTwoDocumentsOfTwoPagesArriveInOrder) {
  PlayerSetup s;
  const std::string work = s.setup.package.work();
  auto controller = s.controllerFor(root({document("a.pdf", 2), document("b.pdf", 2)}));

  controller->doPlay();

  std::vector<std::string> expected = eventsOfDocument(work + "/a.pdf", 1, 2);
  // The second document is expected under its bare name, without the folder that the first one has
  // in front.
  for (auto& event : eventsOfDocument("b.pdf", 2, 2)) expected.push_back(event);
  EXPECT_THAT(s.recorder.events, ElementsAreArray(expected));
  // The base path is the current folder for the first document only.
  ASSERT_EQ(controller->createdFiles().size(), 2u);
  EXPECT_EQ(controller->createdFiles()[0].path(), work + "/a.pdf");
  EXPECT_EQ(controller->createdFiles()[1].path(), "b.pdf");
}

TEST(ScriptRunTest, AnAbortAtTheFirstPollLeavesOnlyTheFirstDocument) {
  PlayerSetup s;
  // The first poll comes after the first document, so a.pdf is finished completely before the run
  // stops, and b.pdf and c.pdf are never begun.
  s.recorder.abortAtPoll = 1;
  auto controller =
      s.controllerFor(root({document("a.pdf", 1), document("b.pdf", 1), document("c.pdf", 1)}));

  controller->doPlay();

  EXPECT_EQ(controller->createdFiles().size(), 1u);
  EXPECT_EQ(std::count(s.recorder.events.begin(), s.recorder.events.end(), "start document"), 1);
  EXPECT_EQ(s.recorder.events.back(), "abort poll");
  int documentsBegun = 0;
  // The comparison gives a bool, which adds 1 for each matching call.
  for (const auto& call : s.calls()) documentsBegun += call.starts_with("PDF_begin_document");
  EXPECT_EQ(documentsBegun, 1);
}

// The abort poll belongs to the documents, so without a document there is not even one poll.
TEST(ScriptRunTest, ARootWithoutDocumentsPlaysWithoutEventsOrPolls) {
  PlayerSetup s;
  auto controller = s.controllerFor(root({}));
  controller->doPlay();
  EXPECT_THAT(s.recorder.events, IsEmpty());
}

// Gives a fixed answer and counts how often it was asked, which shows whether a provider was
// reached at all.
struct Answer : IAbortStatus {
  explicit Answer(bool value) : value(value) {}
  bool abort() override {
    ++asked;
    return value;
  }
  bool value;
  int asked = 0;
};

TEST(ScriptRunTest, AbortAsksInOrderUntilTheFirstTrue) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  // With no provider registered the answer is false, so a run without any goes on to its end.
  EXPECT_FALSE(controller.abort());
  Answer no(false), yes(true), later(true);
  controller.addAbortProvider(no);
  controller.addAbortProvider(yes);
  controller.addAbortProvider(later);
  EXPECT_TRUE(controller.abort());
  EXPECT_EQ(no.asked, 1);
  EXPECT_EQ(yes.asked, 1);
  // The provider after the first true is not asked. A provider must therefore not rely on being
  // polled every time.
  EXPECT_EQ(later.asked, 0);
}

// A listener that registers another one from inside its callback.
struct Registering : EventRecorder {
  explicit Registering(ScriptController& controller) : controller(controller) {}
  void onControllerStartPage() override {
    EventRecorder::onControllerStartPage();
    // Changes the listener list while the controller is still going through it, which is the case
    // under test. Its own event is recorded before that.
    controller.addControllerListener(other);
  }
  ScriptController& controller;
  EventRecorder other;
};

// The change is noticed before the next listener is called: the dispatch throws std::logic_error,
// and neither the second listener nor the newly added one receives the event. Listeners must
// therefore be registered before a dispatch starts, not from a callback.
TEST(ScriptRunTest, AListenerAddedDuringADispatchFailsThatDispatch) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  Registering first(controller);
  EventRecorder second;
  controller.addControllerListener(first);
  controller.addControllerListener(second);
  EXPECT_THAT([&] { controller.dispatchControllerStartPage(); },
              ::testing::ThrowsMessage<std::logic_error>(HasSubstr("Concurrent modification")));
  EXPECT_THAT(second.events, IsEmpty());
  EXPECT_THAT(first.other.events, IsEmpty());
}

// The order follows the kind of listener, not the time of registration: b is added as a task
// listener first, yet gets the controller error before the task error. An object registered as
// both sees each error twice.
TEST(ScriptRunTest, TheErrorPairReachesControllerListenersThenTaskListeners) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  EventRecorder a, b;
  controller.addControllerListener(a);
  controller.addTaskListener(b);
  controller.addControllerListener(b);
  controller.dispatchError("File does not exist: x.pdf");
  EXPECT_THAT(a.events, ElementsAre("controller error File does not exist: x.pdf"));
  EXPECT_THAT(b.events, ElementsAre("controller error File does not exist: x.pdf",
                                    "task error File does not exist: x.pdf"));
}

TEST(ScriptRunTest, AnInvalidTreePlaysNothingAndTheNextRunWorks) {
  PlayerSetup s;
  // A page directly below the root is not allowed there.
  auto invalid = root({std::make_shared<Page>()});
  auto controller = s.controllerFor(invalid);
  // Validation fails before anything is played, so there are no events and no engine calls that
  // would have to be undone.
  EXPECT_THROW(controller->doPlay(), std::runtime_error);
  EXPECT_THAT(s.recorder.events, IsEmpty());
  EXPECT_THAT(s.calls(), IsEmpty());
  // The slot must be empty again after the exception as well, or it would still point to the
  // factory of the failed run.
  EXPECT_EQ(IToken::tokenFactory(), nullptr);

  // The same engine object is used again, which shows that the failed run left nothing behind that
  // blocks the next one.
  auto next = s.controllerFor(root({document("a.pdf", 1)}));
  next->doPlay();
  EXPECT_EQ(next->createdFiles().size(), 1u);
}

// The scope puts the first controller's factory into the shared slot. Creating another controller
// empties the slot even while that scope is still open, so two controllers should not be set up
// and played interleaved.
TEST(ScriptRunTest, ANewControllerStartsWithAnEmptyTokenFactorySlot) {
  PlayerSetup s;
  auto first = s.controllerFor(root({}));
  TokenFactoryScope scope(first->tokenFactory());
  ASSERT_EQ(IToken::tokenFactory(), &first->tokenFactory());
  auto second = s.controllerFor(root({}));
  EXPECT_EQ(IToken::tokenFactory(), nullptr);
}

// Playing must leave the caller's tokens as they were, so that a script can be kept and used
// again. The parent link is checked on its own: it stays null because the run does not link the
// caller's nodes.
TEST(ScriptRunTest, TheCallersTreeIsNotTouched) {
  PlayerSetup s;
  auto script = root({document("a.pdf", 1)});
  const ScriptJson before = script->toJson();
  auto controller = s.controllerFor(script);
  controller->doPlay();
  EXPECT_EQ(script->toJson(), before);
  EXPECT_EQ(script->children[0]->parent, nullptr);
}

// An engine object passed in stays the property of the caller, so the run ends its document but
// makes no PDF_delete call.
TEST(GeneratorRunnerTest, PlaysOnTheGivenEngineObjectAndLeavesItAlive) {
  PlayerSetup s;
  GeneratorRunner::run(root({document("a.pdf", 1)}), s.wrapper.get());
  const auto calls = s.calls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.starts_with("PDF_end_document"); }));
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.starts_with("PDF_delete"); }));
}

// Without an engine object the runner makes its own and must delete it, also when the run throws.
// The set-up's wrapper is object 1, so the two runs create 2 and 3, and the delete is the last
// call each time.
TEST(GeneratorRunnerTest, AnEngineObjectOfItsOwnIsDeletedAfterSuccessAndFailure) {
  PlayerSetup s;
  GeneratorRunner::run(root({document("a.pdf", 1)}));
  EXPECT_EQ(s.calls().back(), "PDF_delete(#2)");

  s.setup.engine.clearLog();
  EXPECT_THROW(GeneratorRunner::run(root({std::make_shared<Page>()})), std::runtime_error);
  EXPECT_EQ(s.calls().back(), "PDF_delete(#3)");
}

TEST(GeneratorRunnerTest, WritesControllerErrorsToStandardError) {
  GeneratorRunner runner;
  ::testing::internal::CaptureStderr();
  runner.onControllerError("File does not exist: a.pdf");
  // Errors arrive as a pair with the same message. Only the controller half is written, so the
  // captured text holds the line once.
  runner.onTaskError("File does not exist: a.pdf");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "File does not exist: a.pdf\n");
  EXPECT_FALSE(runner.abort());
}

}  // namespace
