// `initialize`: the capability lists, the ordered stream's position, and
// the engine's version, model route and working directory.
#include "legacy/event_burst.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Collects the names in the method table that this scenario serves, plus those it withholds, so
// that `announced` is given both kinds to work on.
std::vector<std::string> method_names(const LegacyScenario& scenario) {
  std::vector<std::string> names;
  for (const auto& [name, handler] : legacy_method_table()) {
    if (serves_method(scenario, name) || scenario.methods.withholds(name)) names.push_back(name);
  }
  return names;
}

json initialize(const LegacyCall& call) {
  auto& engine = call.engine;
  const auto& scenario = engine.scenario;
  json result = {{"capabilities",
                  {{"methods", scenario.methods.announced(method_names(scenario))},
                   {"events", scenario.events.announced(legacy_event_names())},
                   {"features", scenario.features.announced(legacy_feature_names())}}}};
  // Without a patch in the scenario the answer has no event stream entry at all; an empty patch
  // gives the true values.
  if (scenario.event_stream_patch) {
    json stream = {{"streamId", engine.stream.id()},
                   {"currentSequence", engine.stream.current()},
                   {"earliestSequence", engine.stream.earliest()}};
    // The patch follows JSON merge rules: a value replaces the true one and null removes the
    // member, so a scenario can report a wrong position or leave one out.
    stream.merge_patch(*scenario.event_stream_patch);
    result["eventStream"] = stream;
  }
  result["version"] = scenario.version;
  result["provider"] = engine.state.provider;
  result["model"] = engine.state.model;
  result["cwd"] = engine.state.cwd;
  if (scenario.setup_state) result["setupState"] = *scenario.setup_state;

  // The burst starts with the first handshake only. A client that reconnects and initializes again
  // gets a fresh answer but no second burst.
  if (!engine.handshake_seen) {
    engine.handshake_seen = true;
    if (scenario.stream.burst) start_event_burst(engine, *scenario.stream.burst);
  }
  return result;
}

}  // namespace

void add_handshake_methods(LegacyMethodTable& table) { table["initialize"] = initialize; }

}  // namespace tavo::fake_engine
