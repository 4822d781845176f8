/*
 * Reads the "connections" keys of the scenario and keeps the state behind the connections methods.
 * The typed readers return the caller's fallback for an absent key and complain about a wrong
 * type. State is reached through connections_of, which seeds it from those keys on the first call
 * and afterwards hands out the same object, so changes persist between calls.
 */
#include "legacy/connections_scenario.hpp"

#include <chrono>

#include "base/scenario_keys.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

const std::string kWhere = "legacy.connections.";

// Times are set back from the given moment: the last connection two hours (7,200,000 ms) and the
// last error ten minutes (600,000 ms).
json sample_gateways(long long now) {
  return {{"weixin",
           {{"platform", "weixin"},
            {"label", "WeChat"},
            {"running", false},
            {"runtimeState", "stopped"},
            {"configured", true},
            {"configuration", "ready"},
            {"directMessageAccess", "unknown"},
            {"lastConnectedAt", now - 7'200'000},
            {"lastErrorAt", now - 600'000},
            {"lastErrorCode", "session-expired"},
            {"managedByServe", false},
            {"credentialSource", "stored"}}},
          {"feishu",
           {{"platform", "feishu"},
            {"label", "Feishu"},
            {"running", false},
            {"runtimeState", "stopped"},
            {"configured", false},
            {"configuration", "missing"},
            {"directMessageAccess", "blocked"},
            {"managedByServe", false},
            {"pendingAuthorization", {{"id", "pair-request-1"}, {"code", "K7Q2M9"}}}}}};
}

}  // namespace

const json* connections_member(const LegacyEngine& engine, const char* key) {
  return member(engine.scenario.connections, key);
}

bool connections_flag(const LegacyEngine& engine, const char* key, bool fallback) {
  const auto* value = connections_member(engine, key);
  if (!value) return fallback;
  if (!value->is_boolean()) bad_key(kWhere + key, "a boolean");
  return value->get<bool>();
}

std::string connections_text(const LegacyEngine& engine, const char* key, const std::string& fallback) {
  const auto* value = connections_member(engine, key);
  if (!value) return fallback;
  if (!value->is_string()) bad_key(kWhere + key, "a string");
  return value->get<std::string>();
}

// Accepts 0 to 1000; the fallback itself is not checked against that range.
int connections_count(const LegacyEngine& engine, const char* key, int fallback) {
  return bounded_integer(engine.scenario.connections, key, "legacy.connections", 0, 1000).value_or(fallback);
}

std::vector<std::string> connections_phases(const LegacyEngine& engine) {
  const auto* value = connections_member(engine, "gatewayLogin");
  if (!value) return {"waiting", "scanned", "confirmed"};
  std::vector<std::string> phases;
  // An empty list is refused as well, so a login has at least one phase to show.
  if (!value->is_array() || value->empty()) bad_key(kWhere + "gatewayLogin", "a list of phases");
  for (const auto& phase : *value) {
    if (!phase.is_string()) bad_key(kWhere + "gatewayLogin", "a list of phases");
    phases.push_back(phase.get<std::string>());
  }
  return phases;
}

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ConnectionsState& connections_of(LegacyEngine& engine) {
  auto& state = engine.state.connections;
  if (state.seeded) return state;
  state.seeded = true;
  json gateways = sample_gateways(now_ms());
  if (const auto* patches = connections_member(engine, "gateways")) {
    if (!patches->is_object()) bad_key(kWhere + "gateways", "an object");
    // A merge patch changes only the fields it names. A null removes a field, or a whole platform
    // as in {"feishu": null}, and an unknown platform name adds a record.
    gateways.merge_patch(*patches);
  }
  for (const auto& [platform, record] : gateways.items()) state.gateways[platform] = record;
  state.desk = sample_taskbus_desk(connections_flag(engine, "deskAdmin", true));
  state.signed_in = connections_flag(engine, "signedIn", true);
  // A signed-in desktop starts with one paired phone, a signed-out one with none.
  state.paired_phones = state.signed_in ? 1 : 0;
  return state;
}

// Without a key, or with an empty one, the write runs each time. Only an answer is stored: if
// `act` throws, the key stays free and a retry runs again, whereas once_per_command also keeps
// refusals. Keys are shared by all writes that pass through here, whatever their method.
json once_per_key(LegacyEngine& engine, const json& input, const std::function<json()>& act) {
  const auto key = input.is_object() ? input.value("requestKey", std::string()) : std::string();
  // The reference stays good while `act` runs, even if that calls connections_of itself, because
  // the state is seeded by now and the map is not replaced.
  auto& outcomes = connections_of(engine).outcomes;
  if (!key.empty()) {
    if (const auto seen = outcomes.find(key); seen != outcomes.end()) return seen->second;
  }
  json result = act();
  if (!key.empty()) outcomes[key] = result;
  return result;
}

void add_connection_methods(LegacyMethodTable& table) {
  add_gateway_methods(table);
  add_mail_methods(table);
  add_desk_taskbus_methods(table);
  add_mobile_methods(table);
}

}  // namespace tavo::fake_engine
