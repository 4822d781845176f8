/*
 * Takes a socket's text frames through parsing and envelope checks, then applies the method's
 * script and answers at once or after a delay. Control runs from receive to handle_call to
 * deliver; the last two both ask outcome for an answer, and outcome is where a successful
 * handshake opens the session. Scripts and their use counts are shared with the endpoint's other
 * sockets through serving_. A shared_ptr must own the session before start or sink is called,
 * because timers and sinks hold it weakly.
 */
#include "jsonrpc/rpc_session.hpp"

#include "base/frame_log.hpp"
#include "base/main_loop_timer.hpp"
#include "jsonrpc/rpc_errors.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Lives at namespace scope because a delayed answer keeps a reference to its script after
// handle_call has returned.
const MethodScript kUnscripted;

json error_response(const json& id, const json& error) { return {{"jsonrpc", "2.0"}, {"id", id}, {"error", error}}; }

bool usable_id(const json& id) { return id.is_number() || id.is_string() || id.is_null(); }

}  // namespace

RpcSession::RpcSession(SoupWebsocketConnection* connection, int number, RpcServing& serving,
                       std::function<void(int)> on_closed)
    : connection_(SOUP_WEBSOCKET_CONNECTION(g_object_ref(connection))),
      number_(number),
      serving_(serving),
      on_closed_(std::move(on_closed)) {}

RpcSession::~RpcSession() {
  // The handlers carry a raw pointer to this session, and the connection can outlive it through
  // other references, so they are disconnected before the session's own reference is dropped.
  if (message_handler_) g_signal_handler_disconnect(connection_, message_handler_);
  if (closed_handler_) g_signal_handler_disconnect(connection_, closed_handler_);
  g_object_unref(connection_);
}

void RpcSession::start() {
  message_handler_ = g_signal_connect(connection_, "message", G_CALLBACK(on_message), this);
  closed_handler_ = g_signal_connect(connection_, "closed", G_CALLBACK(on_closed), this);
  // Scheduling needs weak_from_this, which is still empty in the constructor; there the timers
  // would find no session and do nothing.
  for (const auto& notification : serving_.scripts.notify_after_open) push_later(notification);
}

void RpcSession::notify(const json& message) {
  // Dropped, not queued, before the handshake; send has no such check.
  if (authenticated_) send_text(message.dump());
}

RpcSink RpcSession::sink() {
  return [weak = weak_from_this()](const json& message) {
    if (const auto self = weak.lock()) self->send(message);
  };
}

void RpcSession::on_message(SoupWebsocketConnection*, gint type, GBytes* message, gpointer self) {
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(message, &size));
  // GLib may return a null pointer for an empty message, hence the empty string in its place.
  static_cast<RpcSession*>(self)->receive(type == SOUP_WEBSOCKET_DATA_BINARY, std::string_view(data ? data : "", size));
}

void RpcSession::on_closed(SoupWebsocketConnection*, gpointer self) {
  auto* session = static_cast<RpcSession*>(self);
  // The callback may destroy the session, and with it `on_closed_`.
  const auto notify = session->on_closed_;
  notify(session->number_);
}

void RpcSession::receive(bool binary, std::string_view payload) {
  // Logged before any check, so binary and malformed frames are in the log as well.
  append_frame_log(serving_.frame_log, number_, binary, payload);
  if (binary) return;

  // With exceptions turned off, bad JSON comes back as a discarded value that can be answered.
  const json message = json::parse(payload, nullptr, false);
  if (message.is_discarded()) {
    send_text(error_response(nullptr, coded_error("request_invalid", kParseError, "Parse error")).dump());
    return;
  }
  if (!message.is_object()) {
    send_text(error_response(nullptr, coded_error("request_invalid", kInvalidRequest, "Invalid Request")).dump());
    return;
  }
  // A message without an id is a notification, which asks for no answer.
  const auto id_member = message.find("id");
  if (id_member == message.end()) return;
  // An id that is an object, array or boolean is not echoed: the error goes out with a null id.
  const json id = usable_id(*id_member) ? *id_member : json(nullptr);
  const auto method = message.find("method");
  // A missing "jsonrpc" reads as null, which differs from "2.0" and so is refused like a wrong
  // version.
  if (!usable_id(*id_member) || message.value("jsonrpc", json()) != "2.0" || method == message.end() ||
      !method->is_string()) {
    send_text(error_response(id, coded_error("request_invalid", kInvalidRequest, "Invalid Request")).dump());
    return;
  }
  const auto params = message.find("params");
  // Positional parameters in an array are refused; absent ones become an empty object, so handlers
  // can look members up by name.
  if (params != message.end() && !params->is_object()) {
    send_text(error_response(id, coded_error("parameters_invalid", kInvalidParams, "Invalid params")).dump());
    return;
  }
  handle_call(id, method->get<std::string>(), params == message.end() ? json::object() : *params);
}

void RpcSession::handle_call(const json& id, const std::string& method, const json& params) {
  const auto& scripts = serving_.scripts.methods;
  const auto scripted = scripts.find(method);
  // The counter moves only for scripts with a limit. With times = 2, the first two calls read 0
  // and 1 and are scripted; the third reads 2 and falls back to the unscripted behaviour. Calls
  // from all sockets of the endpoint count together.
  const bool used_up = scripted != scripts.end() && scripted->second.times > 0 &&
                       serving_.script_uses[method]++ >= scripted->second.times;
  const MethodScript& script = scripted == scripts.end() || used_up ? kUnscripted : scripted->second;
  for (const auto& notification : script.notify) push_later(notification);
  // A performing script acts at once, whenever (or whether) it answers.
  std::optional<json> performed;
  if (script.perform) {
    bool ignored = false;
    // Runs the real method with kUnscripted, so its effects happen even when the script later
    // replaces the answer or withholds it.
    performed = outcome(method, params, kUnscripted, ignored);
  }
  if (script.delay_ms == 0) {
    deliver(id, method, params, script, performed);
  } else {
    // The call's data is copied because the caller's is gone when the timer fires. The script is
    // held by reference, so serving_.scripts must stay unchanged and outlive the session.
    later(script.delay_ms, [id, method, params, &script, performed](RpcSession& self) {
      self.deliver(id, method, params, script, performed);
    });
  }
}

void RpcSession::deliver(const json& id, const std::string& method, const json& params, const MethodScript& script,
                         const std::optional<json>& performed) {
  // The raw frame goes first, so a script can send one and still close, stay silent or answer
  // normally.
  if (script.raw_frame) send_text(*script.raw_frame);
  if (script.close) {
    close(SOUP_WEBSOCKET_CLOSE_NORMAL, "scripted close");
    return;
  }
  if (script.no_answer) return;

  bool close_after = false;
  json response = {{"jsonrpc", "2.0"}, {"id", id}};
  const bool scripted_answer = script.result || script.error;
  // An answer already performed is reused, so the handler does not run twice. A scripted result or
  // error takes precedence and goes through outcome, which still applies the handshake rules.
  response.update(performed && !scripted_answer ? *performed : outcome(method, params, script, close_after));
  send_answer(response.dump(), script.answer_after_next);
  // Closing comes after sending, because send_text drops anything once the socket is no longer
  // open.
  if (close_after) close(SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "unauthorized");
}

json RpcSession::outcome(const std::string& method, const json& params, const MethodScript& script, bool& close_after) {
  // Admission is checked before the script is looked at, so a scripted result cannot get a call
  // past a missing or failed handshake. Of a script's two answers, the error wins over the result.
  const bool handshake = method == kHandshakeMethod;
  if (handshake) {
    if (!serving_.protocol.admits(params)) {
      // A socket that failed to prove it is the desktop gets nothing more.
      close_after = true;
      return {{"error", coded_error("unauthorized", kUnauthorized, "The token does not match")}};
    }
  } else if (!authenticated_) {
    return {{"error", coded_error("unauthorized", kUnauthorized, "Call initialize first")}};
  }

  json answer;
  if (script.error) {
    answer = {{"error", *script.error}};
  } else if (script.result) {
    answer = {{"result", *script.result}};
  } else {
    const RpcHandler handler = serving_.protocol.handler(method);
    if (!handler) return {{"error", coded_error("method_unsupported", kMethodNotFound, "Method not found")}};
    try {
      answer = {{"result", handler(params, *this)}};
    } catch (const RpcFailure& failure) {
      answer = {{"error", failure.error}};
    } catch (const std::exception& e) {
      // Other exceptions are turned into an error answer here, so that they do not escape into the
      // GLib callback that delivered the message.
      answer = {{"error", coded_error("request_failed", kInternalError, e.what())}};
    }
  }
  // A scripted handshake result opens the session as a real one does; an error leaves it shut.
  if (handshake && answer.contains("result")) authenticated_ = true;
  return answer;
}

void RpcSession::send_answer(const std::string& text, bool hold) {
  // A held answer waits for the next one that is not held. If A and B are held and C is not, the
  // socket sees C, A, B.
  if (hold) {
    held_answers_.push_back(text);
    return;
  }
  send_text(text);
  const auto released = std::move(held_answers_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  held_answers_.clear();
  for (const auto& held : released) send_text(held);
}

void RpcSession::send_text(const std::string& text) {
  // Late answers and sinks kept past the call may arrive here after closing, and are dropped
  // silently.
  if (soup_websocket_connection_get_state(connection_) != SOUP_WEBSOCKET_STATE_OPEN) return;
  // Raw frames may hold any bytes, a NUL included.
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  soup_websocket_connection_send_message(connection_, SOUP_WEBSOCKET_DATA_TEXT, bytes);
  g_bytes_unref(bytes);
}

void RpcSession::close(SoupWebsocketCloseCode code, const char* reason) {
  if (soup_websocket_connection_get_state(connection_) != SOUP_WEBSOCKET_STATE_OPEN) return;
  soup_websocket_connection_close(connection_, code, reason);
}

void RpcSession::push_later(const ScriptedNotification& notification) {
  // The notification is captured by reference and must stay in place in the scripts until the
  // timer fires.
  later(notification.delay_ms, [&notification](RpcSession& self) {
    self.serving_.protocol.notify(self, notification.method, notification.params_patch);
  });
}

void RpcSession::later(int delay_ms, std::function<void(RpcSession&)> action) {
  // The weak pointer keeps a pending timer from prolonging the session's life; once locked, it
  // holds the session until the action has finished.
  run_after(delay_ms, [weak = weak_from_this(), action = std::move(action)] {
    if (const auto self = weak.lock()) action(*self);
  });
}

}  // namespace tavo::fake_engine
