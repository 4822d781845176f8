/*
 * Handles preferences, running activity and an update lease, all stored once for the engine. A
 * preference write must name the current revision and moves it on, and then every Workspace gets a
 * change notice. Taking the lease needs approval and no running colleague, judged by the same
 * function that answers the activity method; releasing it needs the id that was handed out.
 */
#include "workspace/preferences.hpp"

#include "base/random_ids.hpp"
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Each write carries the theme and exactly one group of fields.
const std::vector<std::vector<const char*>> kPreferenceGroups = {
    {"executionDetails", "collapseDetails"},
    {"alwaysShowTimingDiagnostics"},
    {"updates"},
};

// Only autoCheck is required. The other fields default to null, so absent and null count the same:
// {"autoCheck": true} passes, while a snooze object without an integer "until" fails. The object
// checks come first because value() throws on other types.
bool valid_updates(const json& updates) {
  if (!updates.is_object() || !updates.contains("autoCheck") || !updates["autoCheck"].is_boolean()) return false;
  const json last = updates.value("lastChecked", json());
  const json skipped = updates.value("skippedVersion", json());
  const json snooze = updates.value("snooze", json());
  return (last.is_null() || last.is_number_integer()) && (skipped.is_null() || skipped.is_string()) &&
         (snooze.is_null() || (snooze.is_object() && snooze.value("version", json()).is_string() &&
                               snooze.value("until", json()).is_number_integer()));
}

json preferences_get(const MethodCall& call) { return call.engine.workspace.preferences; }

json preferences_set(const MethodCall& call) {
  json& stored = call.engine.workspace.preferences;
  // Checked before the fields are looked at, so a stale writer is refused whatever else it sent.
  check_revision(call, stored["revision"].get<long long>());
  const std::string theme = string_param(call, "theme");
  if (theme != "system" && theme != "light" && theme != "dark") refuse("parameters_invalid", kInvalidParams);
  int groups = 0;
  for (const auto& group : kPreferenceGroups) {
    bool present = false;
    // One field is enough to mark a group as sent, and the loop below then demands all of its
    // fields: executionDetails without collapseDetails is refused.
    for (const char* field : group) present = present || call.params.contains(field);
    if (!present) continue;
    groups += 1;
    for (const char* field : group) {
      const auto value = call.params.find(field);
      const std::string name = field;
      // The end test comes first, since value may be dereferenced only when the field was found.
      const bool ok =
          value != call.params.end() && (name == "updates"            ? valid_updates(*value)
                                         : name == "executionDetails" ? (*value == "brief" || *value == "detailed")
                                                                      : value->is_boolean());
      if (!ok) refuse("parameters_invalid", kInvalidParams);
      stored[field] = *value;
    }
  }
  if (groups > 1) refuse("parameters_invalid", kInvalidParams);
  stored["theme"] = theme;
  // A write based on revision 3 leaves 4, so another client still holding 3 is refused on its next
  // write.
  stored["revision"] = stored["revision"].get<long long>() + 1;
  for (const auto& space : call.engine.workspace.spaces) call.engine.announce_change(space.workspace_id);
  return stored;
}

json activity(const MethodCall& call) {
  bool running = false;
  for (const auto& space : call.engine.workspace.spaces) {
    for (const auto& colleague : space.colleagues) running = running || colleague.run_state == "running";
  }
  return {{"running", running}};
}

// The lease keeps new runs from starting while the desktop installs.
json update_prepare(const MethodCall& call) {
  require_approved(call);
  if (activity(call)["running"].get<bool>()) refuse("update_busy");
  auto& lease = call.engine.workspace.update_lease;
  // An empty string means no lease is held. A held one is returned again, so repeating the call
  // gives the same id.
  if (lease.empty()) lease = random_uuid();
  return {{"id", lease}};
}

// Clearing the lease ends the life of its id: a second release with it is refused.
json update_release(const MethodCall& call) {
  auto& lease = call.engine.workspace.update_lease;
  if (string_param(call, "id") != lease) refuse("update_lease_unavailable");
  lease.clear();
  return nullptr;
}

}  // namespace

void add_preference_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.preferences.get", {"", preferences_get}},
      {"workspace.preferences.set", {"", preferences_set}},
      {"workspace.activity", {"", activity}},
      {"workspace.update.prepare", {"", update_prepare}},
      {"workspace.update.release", {"", update_release}},
  });
}

}  // namespace tavo::fake_engine
