#pragma once
// Carries one command's answer back to the page. WebKit objects belong to
// the main thread, so answers from worker threads hop onto the main loop.
#include <webkit2/webkit2.h>

#include <memory>

#include "commands/command.hpp"

namespace tavo::platform {

class ReplyChannel {
 public:
  // `message` is the script message being answered; its script context
  // is kept until the answer has been sent.
  ReplyChannel(JSCValue* message, WebKitScriptMessageReply* reply);

  // Answers now; call on the main thread.
  void answer(CommandOutcome outcome);
  // A Reply that may be called from any thread, at most once.
  Reply reply();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tavo::platform
