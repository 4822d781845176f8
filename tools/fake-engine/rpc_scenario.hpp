#pragma once
// The JSON-RPC part of the scenario: what `initialize` announces, and how each
// method's answer is delivered or withheld.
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
  // although the Core acted.
  bool perform = false;
  // The script applies to this many calls, then the method answers as usual (0: every call).
  int times = 0;
};

struct RpcScenario {
  std::vector<std::string> capabilities = {"workspace.v1", "workspace.i18n.v1", "workspace.message-timing.v1",
                                           "workspace.assistant-preview.v1"};
  // Nothing: `initialize` leaves the field out. Linux has no system write
  // protection, so the default offers the controlled tier alone.
  std::optional<nlohmann::json> runtime_platform =
      nlohmann::json{{"writeProtection", "none"}, {"permissionTiers", {"controlled"}}};
  std::map<std::string, MethodScript> methods;
  // The conversation turn script of each accepted request, in order; the
  // last repeats ("reply" when empty).
  std::vector<std::string> turns;
  // Pushed on every socket, counted from the moment it opens.
  std::vector<ScriptedNotification> notify_after_open;
  // Path named in a message -> what `workspace.media.describe` answers for it.
  std::map<std::string, nlohmann::json> media_paths;
  // Display name of a colleague of the first Workspace -> its history, in
  // place of the sample one.
  std::map<std::string, nlohmann::json> histories;
  // Per Workspace label: "role" ("" for none), "connectionFlags" (the store's
  // flags) and "connections" (replacing the sample list).
  std::map<std::string, nlohmann::json> space_setup;
};

// Reads "capabilities", "runtimePlatform", "methods", "notifyAfterOpen",
// "mediaPaths", "histories" and "spaces"
// from the scenario document. Throws std::runtime_error for a mistyped key.
RpcScenario load_rpc_scenario(const nlohmann::json& doc);

}  // namespace tavo::fake_engine
