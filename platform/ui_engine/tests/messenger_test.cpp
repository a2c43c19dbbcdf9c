/*
 * Drives a Messenger end to end: a handler is set on a named channel, a method is invoked on it,
 * and the main loop is turned until the reply comes back. The tests check values, error codes, the
 * order of replies, and that the platform and application sides are separate. MethodResult is the
 * handler's end of a call and can be kept and answered later; a handler that drops it unanswered
 * causes an error reply.
 */
#include "ui_engine/messenger.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "main_loop_wait.h"
#include "ui_engine/method_arguments.h"

using namespace ui_engine;

namespace {

// Calls a platform method and waits for its reply.
MethodReply call(Messenger& messenger, const std::string& channel, const std::string& method,
                 Variant arguments = {}) {
  std::optional<MethodReply> reply;
  messenger.platform().invoke(channel, {method, std::move(arguments)},
                              [&](const MethodReply& r) { reply = r; });
  EXPECT_TRUE(runMainLoopUntil([&] { return reply.has_value(); }));
  // After a timeout the placeholder failure lets the calling test go on and report, instead of
  // reading an empty optional.
  return reply.value_or(MethodReply::failure("test", "no reply"));
}

}  // namespace

TEST(Messenger, HandlerGetsMethodAndArgumentsAndAnswers) {
  Messenger messenger;
  messenger.platform().setHandler("window", [](const MethodCall& call, MethodResult result) {
    MethodArguments arguments(call.arguments);
    if (call.method == "area") {
      // number takes both a double and an int64, so width and height may differ in type: 1280.0
      // times 720 gives 921600.
      result.success(Variant::fromDouble(arguments.number("width") * arguments.number("height")));
    } else {
      result.error("not-implemented", call.method);
    }
  });
  MethodReply area = call(messenger, "window", "area",
                          MethodArguments::Builder()
                              .add("width", Variant::fromDouble(1280))
                              .add("height", Variant::fromInt(720))
                              .build());
  ASSERT_TRUE(area.isSuccess());
  EXPECT_EQ(g_variant_get_double(area.value().get()), 1280.0 * 720.0);

  MethodReply unknown = call(messenger, "window", "fly");
  ASSERT_FALSE(unknown.isSuccess());
  EXPECT_EQ(unknown.error().code, "not-implemented");
}

TEST(Messenger, FailuresComeBackAsErrors) {
  Messenger messenger;
  messenger.platform().setHandler("throws", [](const MethodCall& call, MethodResult) {
    // The call carries no arguments, so string throws, and the exception's text becomes the
    // reply's message.
    MethodArguments(call.arguments).string("title");
  });
  // Returns without an answer and keeps no copy of the result, which must reach the caller as
  // no-reply.
  messenger.platform().setHandler("silent", [](const MethodCall&, MethodResult) {});
  struct Case {
    std::string channel, code, message;
  };
  for (const Case& c : {Case{"nobody", "missing-handler", "No handler for channel nobody"},
                        Case{"throws", "failed", "Missing argument: title"},
                        Case{"silent", "no-reply", "No answer to setTitle on channel silent"}}) {
    MethodReply reply = call(messenger, c.channel, "setTitle");
    ASSERT_FALSE(reply.isSuccess()) << c.channel;
    EXPECT_EQ(reply.error().code, c.code);
    EXPECT_EQ(reply.error().message, c.message);
  }
}

TEST(Messenger, LaterAnswersAndRepliesKeepCallOrder) {
  Messenger messenger;
  std::optional<MethodResult> pending;
  messenger.platform().setHandler("dialog", [&](const MethodCall& call, MethodResult result) {
    if (call.method == "open") {
      // The copy keeps the call open after the handler returns; without it the caller would get a
      // no-reply error.
      pending = result;  // answered when the dialog closes
    } else {
      result.success(Variant::fromString(call.method));
    }
  });
  std::vector<std::string> replies;
  auto record = [&](const MethodReply& reply) {
    replies.push_back(g_variant_get_string(reply.value().get(), nullptr));
  };
  messenger.platform().invoke("dialog", {"open", {}}, record);
  messenger.platform().invoke("dialog", {"first", {}}, record);
  messenger.platform().invoke("dialog", {"second", {}}, record);
  // Only two replies can be in yet: open is still unanswered and must not hold up the calls after
  // it.
  ASSERT_TRUE(runMainLoopUntil([&] { return replies.size() == 2; }));
  pending->success(Variant::fromString("picked"));
  pending->success(Variant::fromString("twice"));  // a second answer is ignored
  pending.reset();
  ASSERT_TRUE(runMainLoopUntil([&] { return replies.size() == 3; }));
  // Turns the loop a little longer, so that a wrongly sent second reply would have time to arrive.
  runMainLoopUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_EQ(replies, (std::vector<std::string>{"first", "second", "picked"}));
}

TEST(Messenger, PluginsCallTheApplicationSide) {
  Messenger messenger;
  std::vector<std::string> events;
  messenger.application().setHandler(
      "window_manager", [&](const MethodCall& call, MethodResult result) {
        events.push_back(call.method + ":" + MethodArguments(call.arguments).string("eventName"));
        result.success();
      });
  bool answered = false;
  messenger.application().invoke(
      "window_manager",
      {"onEvent",
       MethodArguments::Builder().add("eventName", Variant::fromString("close")).build()},
      [&](const MethodReply& reply) { answered = reply.isSuccess(); });
  ASSERT_TRUE(runMainLoopUntil([&] { return answered; }));
  EXPECT_EQ(events, std::vector<std::string>{"onEvent:close"});
  // The platform side has no such handler: the two sides are separate.
  EXPECT_EQ(call(messenger, "window_manager", "onEvent").error().code, "missing-handler");
}

TEST(Messenger, NothingIsDeliveredOnceTheMessengerIsGone) {
  int replies = 0;
  std::optional<MethodResult> pending;
  {
    Messenger messenger;
    messenger.platform().setHandler("x", [&](const MethodCall&, MethodResult r) { pending = r; });
    messenger.platform().invoke("x", {"m", {}}, [&](const MethodReply&) { ++replies; });
    // The first call has now reached the handler but has no answer; the second, made next, is
    // still queued when the messenger goes. Neither may call back, whether answered too late or
    // not handled at all.
    ASSERT_TRUE(runMainLoopUntil([&] { return pending.has_value(); }));
    messenger.platform().invoke("x", {"m", {}}, [&](const MethodReply&) { ++replies; });
  }
  // The kept result must bear being answered after its messenger is gone.
  pending->success();
  runMainLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(replies, 0);
}
