#include "platform/reply_channel.hpp"

#include <atomic>

namespace tavo::platform {
namespace {

// Reply values need a script context to be built in. A context of their own
// per answer meant a JavaScriptCore virtual machine created and torn down on
// the main thread for every answer; that churn corrupted the engine's
// per-thread state, and the process died when WebKit later tore down its own
// message context (about ten seconds after the last message). One context,
// made on the main thread at the first answer and kept for the life of the
// process, never tears a virtual machine down.
JSCContext* reply_context() {
  static JSCContext* const context = jsc_context_new();
  return context;
}

}  // namespace

struct ReplyChannel::State {
  explicit State(WebKitScriptMessageReply* r) : reply(webkit_script_message_reply_ref(r)) {}
  ~State() {
    // A handler that dropped its call still owes the page an answer.
    if (!answered.exchange(true)) {
      deliver(reply, fail("the command ended without an answer"));
      return;
    }
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer r) -> gboolean {
          webkit_script_message_reply_unref(static_cast<WebKitScriptMessageReply*>(r));
          return G_SOURCE_REMOVE;
        },
        reply, nullptr);
  }

  // Takes over the reference to `reply`.
  static void deliver(WebKitScriptMessageReply* reply, CommandOutcome outcome) {
    struct Pending {
      WebKitScriptMessageReply* reply;
      CommandOutcome outcome;
    };
    auto* pending = new Pending{reply, std::move(outcome)};
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Pending> p(static_cast<Pending*>(data));
          if (p->outcome.ok()) {
            // The page receives JSON text and parses it itself: one conversion,
            // and integers keep their exact value.
            g_autoptr(JSCValue) value = jsc_value_new_string(reply_context(), p->outcome.value().dump().c_str());
            webkit_script_message_reply_return_value(p->reply, value);
          } else {
            webkit_script_message_reply_return_error_message(p->reply, p->outcome.error().c_str());
          }
          webkit_script_message_reply_unref(p->reply);
          return G_SOURCE_REMOVE;
        },
        pending, nullptr);
  }

  void answer(CommandOutcome outcome) {
    if (answered.exchange(true)) return;
    deliver(webkit_script_message_reply_ref(reply), std::move(outcome));
  }

  WebKitScriptMessageReply* reply;
  std::atomic<bool> answered{false};
};

ReplyChannel::ReplyChannel(WebKitScriptMessageReply* reply) : state_(std::make_shared<State>(reply)) {}

void ReplyChannel::answer(CommandOutcome outcome) { state_->answer(std::move(outcome)); }

Reply ReplyChannel::reply() {
  return [state = state_](CommandOutcome outcome) { state->answer(std::move(outcome)); };
}

}  // namespace tavo::platform
