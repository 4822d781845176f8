#pragma once
// How numbered events leave the engine as they happen: in order, or, on
// script, one now and then out of order, twice, or not at all (replay still
// has it). Replayed events never pass through here.
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "jsonrpc/rpc_protocol.hpp"
#include "legacy/legacy_scenario.hpp"

namespace tavo::fake_engine {

class LiveDelivery {
 public:
  explicit LiveDelivery(const StreamScript& script) : script_(script) {}

  // `event` is a whole notification whose params carry its cursor.
  void deliver(const nlohmann::json& event, const RpcSink& sink);

 private:
  void send(const nlohmann::json& event, const RpcSink& sink);
  void release_held();

  const StreamScript& script_;
  long long delivered_ = 0;
  // An event held back to follow the next one.
  std::optional<std::pair<nlohmann::json, RpcSink>> held_;
  long long held_count_ = 0;
};

}  // namespace tavo::fake_engine
