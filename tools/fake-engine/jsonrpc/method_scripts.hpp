#pragma once
// The scenario's per-method scripts, shared by both engine generations: how
// each method's answer is delivered or withheld, and the notifications
// pushed on script.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavo::fake_engine {

struct ScriptedNotification {
  std::string method;
  // A JSON merge patch over the method's default parameters.
  nlohmann::json params_patch;
  int delay_ms = 0;
};

struct MethodScript {
  std::optional<nlohmann::json> result;
  // The whole JSON-RPC error object to answer with.
  std::optional<nlohmann::json> error;
  int delay_ms = 0;
  bool no_answer = false;
  bool close = false;
  // Sent as a text frame just before the answer is due.
  std::optional<std::string> raw_frame;
  // Held back and sent right after the next answer on the same socket.
  bool answer_after_next = false;
  // Counted from the moment the method is called.
  std::vector<ScriptedNotification> notify;
  // The method does its work when called, even when the answer comes late,
  // never comes or the socket closes: the desktop sees an open outcome
  // although the engine acted.
  bool perform = false;
  // The script applies to this many calls, then the method answers as usual (0: every call).
  int times = 0;
};

struct RpcScripts {
  // Method name -> its script.
  std::map<std::string, MethodScript> methods;
  // Pushed on every socket, counted from the moment it opens.
  std::vector<ScriptedNotification> notify_after_open;
};

// Reads "methods" (name -> {"result", "error" (a catalogue code or a whole
// error object), "delayMs", "noAnswer", "close", "rawFrame",
// "answerAfterNext", "notify", "perform", "times"}) and "notifyAfterOpen"
// (a list of {"method", "params", "delayMs"}). Throws std::runtime_error for
// a mistyped key.
RpcScripts load_rpc_scripts(const nlohmann::json& doc);

}  // namespace tavo::fake_engine
