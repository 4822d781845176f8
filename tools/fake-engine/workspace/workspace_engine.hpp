#pragma once
// The Workspace engine: what its sockets share, and the methods it serves,
// one table entry each. Adding a method is one handler and one line in the
// table.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "workspace/fake_workspace.hpp"
#include "workspace/workspace_scenario.hpp"

namespace tavo::fake_engine {

// What every socket of one engine run shares.
struct WorkspaceEngine {
  std::string token;
  const WorkspaceScenario& scenario;
  FakeWorkspace workspace;
  // Sends a notification to every socket that has completed the handshake.
  std::function<void(const nlohmann::json& message)> broadcast = [](const nlohmann::json&) {};

  bool announces(const std::string& capability) const;
  // Tells every socket, once the current answer is out, that the Workspace
  // (and, when given, the colleague) changed.
  void announce_change(const std::string& workspace_id, const std::string& agent_id = "") const;
};

struct MethodCall {
  const nlohmann::json& params;  // always an object
  WorkspaceEngine& engine;
};

// Answers the `result`, or throws RpcFailure to answer an error.
using MethodHandler = std::function<nlohmann::json(const MethodCall&)>;

struct MethodEntry {
  // The method is unknown unless `initialize` announced this ("" for none).
  std::string capability;
  MethodHandler handler;
};

const std::map<std::string, MethodEntry>& workspace_method_table();

}  // namespace tavo::fake_engine
