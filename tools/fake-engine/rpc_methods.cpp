/*
 * Answers two JSON-RPC methods itself, the `initialize` handshake built from the scenario and a
 * monotonic clock reading, and holds them in a table from method name to handler.
 */
#include "rpc_methods.hpp"

#include <glib.h>

#include <algorithm>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

json initialize(const MethodCall& call) {
  json result = {
      {"capabilities", call.engine.scenario.capabilities},
      {"syntheticOnly", false},
      {"executionMode", "workspace"},
  };
  if (call.engine.scenario.runtime_platform) result["runtimePlatform"] = *call.engine.scenario.runtime_platform;
  return result;
}

json clock(const MethodCall&) {
  // Milliseconds of the monotonic clock, with microsecond precision.
  return {{"hostAtMs", static_cast<double>(g_get_monotonic_time()) / 1000.0}};
}

}  // namespace

// Compares whole names, so a scenario whose own "capabilities" list lacks a name makes this false
// even for a default capability.
bool RpcContext::announces(const std::string& capability) const {
  const auto& list = scenario.capabilities;
  return std::find(list.begin(), list.end(), capability) != list.end();
}

const std::map<std::string, MethodEntry>& rpc_methods() {
  // Built on the first call and kept for the life of the process, so callers may hold on to the
  // returned reference.
  static const std::map<std::string, MethodEntry> table = {
      {"initialize", {"", initialize}},
      {"workspace.message-timing.clock", {"workspace.message-timing.v1", clock}},
  };
  return table;
}

}  // namespace tavo::fake_engine
