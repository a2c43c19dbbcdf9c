/*
 * Carries method calls and their replies over one task queue shared by both sides of a messenger.
 * An invoked call is posted, finds its handler when its turn comes, and hands it a MethodResult;
 * the answer is posted in turn, so a reply handler does not run inside the code that answers.
 * Copies of a result share one state, which passes on the first answer and ignores later ones.
 */
#include "ui_engine/messenger.h"

#include <exception>
#include <utility>

namespace ui_engine {

MethodReply MethodReply::success(Variant value) {
  MethodReply reply;
  reply.value_ = std::move(value);
  return reply;
}

MethodReply MethodReply::failure(std::string code, std::string message) {
  MethodReply reply;
  reply.success_ = false;
  reply.error_ = {std::move(code), std::move(message)};
  return reply;
}

struct MethodResult::State {
  State(std::string description, ReplyHandler onReply, TaskQueue queue)
      : description(std::move(description)), onReply(std::move(onReply)), queue(std::move(queue)) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  std::string description;
  ReplyHandler onReply;
  TaskQueue queue;
  bool answered = false;

  void reply(MethodReply reply) {
    if (answered) return;
    answered = true;
    if (!onReply) return;
    queue.post([onReply = std::move(onReply), reply = std::move(reply)] { onReply(reply); });
  }

  // Runs when the last copy of the result is gone. On a closed queue the post is ignored and the
  // caller hears nothing.
  ~State() {
    if (!answered) reply(MethodReply::failure("no-reply", "No answer to " + description));
  }
};

MethodResult::MethodResult(std::string description, ReplyHandler onReply, TaskQueue queue)
    : state_(
          std::make_shared<State>(std::move(description), std::move(onReply), std::move(queue))) {}

void MethodResult::success(Variant value) const {
  state_->reply(MethodReply::success(std::move(value)));
}

void MethodResult::error(std::string code, std::string message) const {
  state_->reply(MethodReply::failure(std::move(code), std::move(message)));
}

ChannelSide::ChannelSide(TaskQueue queue) : queue_(std::move(queue)) {}

void ChannelSide::setHandler(const std::string& channel, MethodCallHandler handler) {
  if (handler) {
    handlers_[channel] = std::make_shared<MethodCallHandler>(std::move(handler));
  } else {
    handlers_.erase(channel);
  }
}

void ChannelSide::invoke(const std::string& channel, MethodCall call, ReplyHandler onReply) {
  queue_.post([this, channel, call = std::move(call), onReply = std::move(onReply)]() mutable {
    MethodResult result(call.method + " on channel " + channel, std::move(onReply), queue_);
    // Looked up at delivery, so a handler set after the call was made but before its turn still
    // receives it.
    auto found = handlers_.find(channel);
    if (found == handlers_.end()) {
      result.error("missing-handler", "No handler for channel " + channel);
      return;
    }
    // The handler may replace itself or end the messenger: keep it alive and
    // touch nothing of this side once it has been called.
    std::shared_ptr<MethodCallHandler> handler = found->second;
    try {
      (*handler)(call, result);
    } catch (const std::exception& error) {
      // Has no effect if the handler had already answered before it threw.
      result.error("failed", error.what());
    }
  });
}

Messenger::Messenger(GMainContext* context)
    : queue_(context), platform_(queue_), application_(queue_) {}

Messenger::~Messenger() {
  // Queued calls hold a bare pointer to their ChannelSide, so they must be dropped before the
  // members are destroyed.
  queue_.close();
}

}  // namespace ui_engine
