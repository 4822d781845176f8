#pragma once
// The older engine: what its sockets share, and the methods it serves, one
// table entry each, gathered from one file per method family.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "jsonrpc/rpc_protocol.hpp"
#include "legacy/event_stream.hpp"
#include "legacy/legacy_scenario.hpp"
#include "legacy/legacy_state.hpp"
#include "legacy/live_delivery.hpp"

namespace tavo::fake_engine {

struct LegacyEngine {
  LegacyEngine(std::string record_token, const LegacyScenario& legacy_scenario, LegacyState initial_state,
               EventStream& event_stream)
      : token(std::move(record_token)),
        scenario(legacy_scenario),
        state(std::move(initial_state)),
        stream(event_stream),
        delivery(legacy_scenario.stream) {}

  std::string token;
  const LegacyScenario& scenario;
  LegacyState state;
  EventStream& stream;
  LiveDelivery delivery;
  // Sends to every socket that has completed the handshake.
  RpcSink broadcast = [](const nlohmann::json&) {};
  // Closes every socket, removes the record and exits; run after an
  // accepted `server.shutdown` has been answered.
  std::function<void()> shut_down = [] {};
  bool handshake_seen = false;

  // Numbers an event of the engine's own and sends it to every socket past
  // the handshake. An event the scenario withholds is not sent at all.
  void emit(const std::string& method, nlohmann::json params);
  // As `emit`, once the current answer is out.
  void announce(const std::string& method, nlohmann::json params = nlohmann::json::object());
};

struct LegacyCall {
  const nlohmann::json& params;  // always an object
  LegacyEngine& engine;
  RpcPeer& peer;
};

// Answers the `result`, or throws RpcFailure to answer an error.
using LegacyHandler = std::function<nlohmann::json(const LegacyCall&)>;
using LegacyMethodTable = std::map<std::string, LegacyHandler>;

// Every method served, the handshake included: the default `methods` list.
const LegacyMethodTable& legacy_method_table();
// The events the engine sends of its own accord: the default `events` list.
const std::vector<std::string>& legacy_event_names();
// The engine features it honours: the default `features` list.
const std::vector<std::string>& legacy_feature_names();

// Refuses the call with a plain JSON-RPC error.
[[noreturn]] void fail(int code, const std::string& message);

}  // namespace tavo::fake_engine
