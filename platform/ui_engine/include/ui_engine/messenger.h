#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui_engine/task_queue.h"
#include "ui_engine/variant.h"

namespace ui_engine {

// A call of a named method on a channel, with its arguments (usually a{sv}).
struct MethodCall {
  std::string method;
  Variant arguments;
};

struct MethodError {
  std::string code;
  std::string message;
};

// The answer to a method call: a result value (possibly empty) or an error.
class MethodReply {
 public:
  static MethodReply success(Variant value);
  static MethodReply failure(std::string code, std::string message);

  bool isSuccess() const { return success_; }
  const Variant& value() const { return value_; }
  const MethodError& error() const { return error_; }

 private:
  bool success_ = true;
  Variant value_;
  MethodError error_;
};

using ReplyHandler = std::function<void(const MethodReply&)>;

// The answer that a handler owes its caller. It may be given later (after a
// dialog closes); the reply reaches the caller on the main loop. A result that
// is dropped unanswered replies with the error "no-reply".
class MethodResult {
 public:
  MethodResult(std::string description, ReplyHandler onReply, TaskQueue queue);

  void success(Variant value = {}) const;
  void error(std::string code, std::string message) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

using MethodCallHandler = std::function<void(const MethodCall&, MethodResult)>;

// The handlers of one side of the named channels. Calls and replies are
// delivered on the main loop in the order in which they were made. A handler
// that throws before answering replies with the error "failed" and the
// exception's message.
class ChannelSide {
 public:
  explicit ChannelSide(TaskQueue queue);

  // An empty handler removes the channel's handler.
  void setHandler(const std::string& channel, MethodCallHandler handler);
  // A call on a channel without handler replies with the error "missing-handler".
  void invoke(const std::string& channel, MethodCall call, ReplyHandler onReply = {});

 private:
  TaskQueue queue_;
  std::map<std::string, std::shared_ptr<MethodCallHandler>> handlers_;
};

// The named message channels between the application and the native
// plug-ins. Plug-ins set handlers on the platform side, which the application
// calls; the application sets handlers on its own side for the events that
// plug-ins send it. Used on the main-loop thread only.
class Messenger {
 public:
  explicit Messenger(GMainContext* context = nullptr);
  ~Messenger();
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  ChannelSide& platform() { return platform_; }
  ChannelSide& application() { return application_; }

 private:
  TaskQueue queue_;
  ChannelSide platform_;
  ChannelSide application_;
};

}  // namespace ui_engine
