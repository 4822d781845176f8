/*
 * Turns the "legacy" part of the scenario document into a LegacyScenario, and answers which
 * methods and names that scenario leaves in place. `load_legacy_scenario` walks the keys and hands
 * the larger ones to a helper or to another loader; an absent key leaves the struct's default. A
 * value of the wrong kind ends the load through `bad_key` with the key's full path, and the code
 * after each check relies on that call not returning. Afterwards the result is only read, by
 * `serves_method` and `ListScript::announced` among others.
 */
#include "legacy/legacy_scenario.hpp"

#include <algorithm>

#include "base/scenario_keys.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

std::vector<std::string> names(const json& list, const std::string& where) {
  if (!list.is_array()) bad_key(where, "an array of names");
  std::vector<std::string> out;
  for (const auto& name : list) {
    if (!name.is_string()) bad_key(where, "an array of names");
    out.push_back(name.get<std::string>());
  }
  return out;
}

// An array sets `exactly`, even when it is empty, and leaves `withhold` empty. So "methods": []
// announces no methods but withholds none, and they are still served. To stop a method being
// served, the object form with "withhold" is needed. An absent key gives an empty script, which
// announces the defaults.
ListScript list_script(const json& doc, const char* key) {
  const std::string where = std::string("legacy.capabilities.") + key;
  ListScript script;
  const auto* value = member(doc, key);
  if (!value) return script;
  if (value->is_array()) {
    script.exactly = names(*value, where);
    return script;
  }
  if (!value->is_object()) bad_key(where, "an array of names or {\"withhold\", \"add\"}");
  for (const auto& [name, change] : value->items()) {
    if (name == "withhold") {
      const auto withheld = names(change, where + ".withhold");
      script.withhold.insert(withheld.begin(), withheld.end());
    } else if (name == "add") {
      script.add = names(change, where + ".add");
    } else {
      // Unknown members are refused, so that a misspelt "withold" stops the load and does not pass
      // as a script that changes nothing.
      bad_key(where + "." + name, "absent: only \"withhold\" and \"add\" are known");
    }
  }
  return script;
}

// An absent key gives 0 even where `least` is 1. Callers that ask for at least 1 can thus read 0
// as "not given"; for the others 0 is an ordinary value that turns the feature off or means no
// delay.
int count(const json& doc, const char* key, const std::string& where, int least) {
  return bounded_integer(doc, key, where, least, 1'000'000).value_or(0);
}

EventBurstScript burst_script(const json& doc) {
  const std::string where = "legacy.stream.burst";
  if (!doc.is_object()) bad_key(where, "an object");
  EventBurstScript burst;
  burst.count = count(doc, "count", where, 1);
  burst.per_second = count(doc, "perSecond", where, 1);
  // Both keys are required. The assignments above also overwrite the struct's defaults, so a
  // missing "perSecond" arrives here as 0 and not as 1. "afterMs" is read after this check because
  // it may be left out, which means 0.
  if (burst.count == 0 || burst.per_second == 0) bad_key(where, "an object with \"count\" and \"perSecond\"");
  burst.after_ms = count(doc, "afterMs", where, 0);
  if (const auto* method = member(doc, "method")) {
    if (!method->is_string()) bad_key(where + ".method", "a string");
    burst.method = method->get<std::string>();
  }
  if (const auto* params = member(doc, "params")) {
    if (!params->is_object()) bad_key(where + ".params", "an object");
    burst.params = *params;
  }
  return burst;
}

StreamScript stream_script(const json& doc) {
  const std::string where = "legacy.stream";
  if (!doc.is_object()) bad_key(where, "an object");
  StreamScript stream;
  stream.new_stream_at_start = flag(doc, "newStreamAtStart", where);
  stream.reorder_every = count(doc, "reorderEvery", where, 0);
  stream.duplicate_every = count(doc, "duplicateEvery", where, 0);
  if (const auto* skip = member(doc, "skipSequences")) {
    if (!skip->is_array()) bad_key(where + ".skipSequences", "an array of sequence numbers");
    for (const auto& sequence : *skip) {
      // The type is tested first, since `get` on a text would throw the library's own error
      // without the key's path. Sequence numbers start at 1, so 0 and negatives are refused, and
      // so is 2.0, which JSON parsing yields as a float. Repeated numbers collapse in the set.
      if (!sequence.is_number_integer() || sequence.get<long long>() < 1) {
        bad_key(where + ".skipSequences", "an array of sequence numbers");
      }
      stream.skip_sequences.insert(sequence.get<long long>());
    }
  }
  stream.replay_without_progress = flag(doc, "replayWithoutProgress", where);
  if (const auto* reason = member(doc, "replaySnapshotRequired")) {
    if (!reason->is_string()) bad_key(where + ".replaySnapshotRequired", "a reset reason text");
    stream.replay_snapshot_required = reason->get<std::string>();
  }
  if (const auto* burst = member(doc, "burst")) stream.burst = burst_script(*burst);
  return stream;
}

std::vector<BusyScript> busy_script(const json& list) {
  const std::string where = "legacy.busy";
  if (!list.is_array()) bad_key(where, "an array of {\"title\", \"state\"}");
  std::vector<BusyScript> out;
  for (const auto& entry : list) {
    // `member` is called only on an object; any other entry yields a null title and fails the next
    // check with the same message as a missing one.
    const auto* title = entry.is_object() ? member(entry, "title") : nullptr;
    if (!title || !title->is_string()) bad_key(where, "an array of {\"title\", \"state\"}");
    // Only the title is given, so `state` keeps its default. [{"title": "A"}, {"title": "B",
    // "state": "waiting"}] yields A running and B waiting.
    BusyScript busy{title->get<std::string>()};
    if (const auto* state = member(entry, "state")) {
      // A value that is not a text differs from both names, so this one test also covers the type
      // and makes the `get` below valid.
      if (*state != "running" && *state != "waiting") bad_key(where + ".state", "\"running\" or \"waiting\"");
      busy.state = state->get<std::string>();
    }
    out.push_back(busy);
  }
  return out;
}

}  // namespace

// LegacyProtocol::handler asks this before it looks in the table. The one special method also
// needs its scenario key, where an empty object is enough; withholding it wins even when that key
// is given.
bool serves_method(const LegacyScenario& scenario, const std::string& method) {
  if (scenario.methods.withholds(method)) return false;
  return method != "settings.wechat-group.stop" || scenario.wechat_group_stop.has_value();
}

// Additions come after the withheld names are removed and are compared with the result so far.
// Defaults [a, b, c] with b withheld and [d, a, d, b] added give [a, c, d, b]: a and the second d
// are already there, while b returns at the end, announced though still withheld.
std::vector<std::string> ListScript::announced(const std::vector<std::string>& defaults) const {
  if (exactly) return *exactly;
  std::vector<std::string> out;
  std::copy_if(defaults.begin(), defaults.end(), std::back_inserter(out),
               [&](const std::string& name) { return !withholds(name); });
  for (const auto& name : add) {
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

LegacyScenario load_legacy_scenario(const Scenario& base) {
  LegacyScenario scenario;
  // These scripts sit beside "legacy" in the document, so they are loaded before the early return
  // for a scenario without that key.
  scenario.scripts = load_rpc_scripts(base.document);
  const auto* doc = member(base.document, "legacy");
  if (!doc) return scenario;
  if (!doc->is_object()) bad_key("legacy", "an object");
  if (const auto* capabilities = member(*doc, "capabilities")) {
    if (!capabilities->is_object()) bad_key("legacy.capabilities", "an object");
    scenario.methods = list_script(*capabilities, "methods");
    scenario.events = list_script(*capabilities, "events");
    scenario.features = list_script(*capabilities, "features");
  }
  if (const auto* version = member(*doc, "version")) {
    if (!version->is_string()) bad_key("legacy.version", "a string");
    scenario.version = version->get<std::string>();
  }
  if (const auto* setup = member(*doc, "setupState")) {
    if (!setup->is_string()) bad_key("legacy.setupState", "a string");
    scenario.setup_state = setup->get<std::string>();
  }
  if (const auto* organization = member(*doc, "organization")) {
    if (!organization->is_boolean()) bad_key("legacy.organization", "a boolean");
    scenario.organization = organization->get<bool>();
  }
  if (const auto* access = member(*doc, "organizationAccess")) {
    if (!access->is_string() || (*access != "valid" && *access != "expired" && *access != "invalid")) {
      bad_key("legacy.organizationAccess", "\"valid\", \"expired\" or \"invalid\"");
    }
    scenario.organization_access = access->get<std::string>();
  }
  if (const auto* locked = member(*doc, "switchLocked")) {
    if (!locked->is_boolean()) bad_key("legacy.switchLocked", "a boolean");
    scenario.switch_locked = locked->get<bool>();
  }
  if (const auto* name = member(*doc, "spaceName")) {
    if (!name->is_string()) bad_key("legacy.spaceName", "a string");
    scenario.space_name = name->get<std::string>();
  }
  if (const auto* lines = member(*doc, "logText")) scenario.log_text = names(*lines, "legacy.logText");
  if (const auto* busy = member(*doc, "busy")) scenario.busy = busy_script(*busy);
  if (const auto* pages = member(*doc, "settingsPages")) scenario.settings_pages = *pages;
  if (const auto* connections = member(*doc, "connections")) scenario.connections = *connections;
  if (const auto* external = member(*doc, "external")) {
    if (!external->is_object()) bad_key("legacy.external", "an object");
    scenario.external = *external;
  }
  if (const auto* stop = member(*doc, "wechatGroupStop")) {
    if (!stop->is_object()) bad_key("legacy.wechatGroupStop", "an object");
    scenario.wechat_group_stop = *stop;
  }
  if (const auto* stream = member(*doc, "eventStream")) {
    if (!stream->is_null() && !stream->is_object()) bad_key("legacy.eventStream", "null or an object");
    // There are three cases: an absent key keeps the default empty patch, which changes nothing;
    // null clears the optional, so the record is left out; an object becomes the patch itself.
    scenario.event_stream_patch = stream->is_null() ? std::nullopt : std::optional<json>(*stream);
  }
  if (const auto* stream = member(*doc, "stream")) scenario.stream = stream_script(*stream);
  if (const auto* turn = member(*doc, "turn")) scenario.turn = load_turn_script(*turn);
  if (const auto* collaboration = member(*doc, "collaboration")) {
    scenario.collaboration = load_collaboration_script(*collaboration);
  }
  if (const auto* providers = member(*doc, "providers")) scenario.providers = load_provider_scenario(*providers);
  // This loader gets the whole "legacy" object because its keys lie directly in it. The desk and
  // office loaders run even when their key is absent, and then receive a null pointer.
  scenario.automation = load_automation_script(*doc);
  scenario.desk = load_desk_scenario(member(*doc, "desk"));
  scenario.office = load_office_scenario(member(*doc, "office"));
  return scenario;
}

}  // namespace tavo::fake_engine
