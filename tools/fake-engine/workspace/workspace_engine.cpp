/*
 * Builds the table that maps each method name to its handler and required capability, and sends
 * out the change notices the handlers ask for. Handlers receive the engine through their
 * MethodCall, edit its workspace and call announce_change, which broadcasts from the main loop.
 */
#include "workspace/workspace_engine.hpp"

#include <glib.h>

#include <algorithm>

#include "base/main_loop_timer.hpp"
#include "workspace/channels.hpp"
#include "workspace/media_methods.hpp"
#include "workspace/notifications.hpp"
#include "workspace/sessions.hpp"
#include "workspace/settings.hpp"
#include "workspace/workspace_methods.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json initialize(const MethodCall& call) {
  json result = {
      {"capabilities", call.engine.scenario.capabilities},
      {"syntheticOnly", false},
      {"executionMode", "workspace"},
  };
  // An empty optional leaves the field out of the answer altogether; it does not become a JSON
  // null.
  if (call.engine.scenario.runtime_platform) result["runtimePlatform"] = *call.engine.scenario.runtime_platform;
  return result;
}

// The cast to double keeps the fraction: 1234567 microseconds become 1234.567, where integer
// division would give 1234.
json clock(const MethodCall&) {
  // Milliseconds of the monotonic clock, with microsecond precision.
  return {{"hostAtMs", static_cast<double>(g_get_monotonic_time()) / 1000.0}};
}

}  // namespace

bool WorkspaceEngine::announces(const std::string& capability) const {
  const auto& list = scenario.capabilities;
  return std::find(list.begin(), list.end(), capability) != list.end();
}

void WorkspaceEngine::announce_change(const std::string& workspace_id, const std::string& agent_id) const {
  // Without a colleague the agentId is sent as null, not as an empty string.
  const nlohmann::json patch = {{"workspaceId", workspace_id},
                                {"agentId", agent_id.empty() ? nlohmann::json() : nlohmann::json(agent_id)}};
  // Built now, so it shows the workspace as it is at this call. The timer holds its own copies of
  // the message and of the broadcast function, so later edits do not alter what is sent.
  const nlohmann::json message = notification_message("workspace.changed", patch, workspace);
  // Deferred to the main loop, so the answer that caused it goes out first.
  run_after(0, [send = broadcast, message] { send(message); });
}

const std::map<std::string, MethodEntry>& workspace_method_table() {
  // Built on the first call and kept until the program ends, so references to its handlers stay
  // valid.
  static const std::map<std::string, MethodEntry> table = [] {
    std::map<std::string, MethodEntry> methods = {
        {"initialize", {"", initialize}},
        {"workspace.message-timing.clock", {"workspace.message-timing.v1", clock}},
        {"workspace.list", {"", workspace_list}},
        {"workspace.create", {"", workspace_create}},
        {"workspace.select", {"", workspace_select}},
        {"workspace.settings.select", {"", workspace_settings_select}},
        {"workspace.agent.select", {"", workspace_agent_select}},
        {"workspace.snapshot", {"", workspace_snapshot}},
    };
    add_session_methods(methods);
    add_settings_methods(methods);
    add_channel_methods(methods);
    add_media_methods(methods);
    return methods;
  }();
  return table;
}

}  // namespace tavo::fake_engine
