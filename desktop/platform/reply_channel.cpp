#include "platform/reply_channel.hpp"

#include <atomic>
#include <functional>

namespace tavo::platform {
namespace {

void on_main_loop(std::function<void()> job) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(job)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// The reply and the script context of the message it answers, each with a
// reference taken on the main thread and released there. Answer values are
// built in that context and nowhere else: a context of our own would be a
// second JavaScriptCore virtual machine in this process, and values from it
// handed to WebKit's reply corrupt the engine's allocator under sustained
// traffic (the process dies in the collector, often seconds later).
struct Addressee {
  WebKitScriptMessageReply* reply;
  JSCContext* context;

  void send(const CommandOutcome& outcome) const {
    if (outcome.ok()) {
      // The page receives JSON text and parses it itself: one conversion,
      // and integers keep their exact value.
      g_autoptr(JSCValue) value = jsc_value_new_string(context, outcome.value().dump().c_str());
      webkit_script_message_reply_return_value(reply, value);
    } else {
      webkit_script_message_reply_return_error_message(reply, outcome.error().c_str());
    }
  }
  void release() const {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
};

}  // namespace

struct ReplyChannel::State : std::enable_shared_from_this<ReplyChannel::State> {
  State(JSCValue* message, WebKitScriptMessageReply* reply)
      : to{webkit_script_message_reply_ref(reply),
           static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(message)))} {}

  ~State() {
    // A handler that dropped its call still owes the page an answer.
    const bool owed = !answered.exchange(true);
    on_main_loop([to = to, owed] {
      if (owed) to.send(fail("the command ended without an answer"));
      to.release();
    });
  }

  void answer(CommandOutcome outcome) {
    if (answered.exchange(true)) return;
    on_main_loop([self = shared_from_this(), outcome = std::move(outcome)] { self->to.send(outcome); });
  }

  const Addressee to;
  std::atomic<bool> answered{false};
};

ReplyChannel::ReplyChannel(JSCValue* message, WebKitScriptMessageReply* reply)
    : state_(std::make_shared<State>(message, reply)) {}

void ReplyChannel::answer(CommandOutcome outcome) { state_->answer(std::move(outcome)); }

Reply ReplyChannel::reply() {
  return [state = state_](CommandOutcome outcome) { state->answer(std::move(outcome)); };
}

}  // namespace tavo::platform
