/*
 * Keeps a Workspace's schedules in memory and answers the methods that list, switch, save and
 * delete them, plus a plain read of its work records. The writes share one path: find the
 * Workspace, pass its `features_revision` to `check_revision`, edit the list, then let `changed`
 * raise the revision, announce it and answer the new list. A caller takes the revision for its
 * next write from that answer. Nothing here runs a schedule.
 */
#include "schedules.hpp"

#include <algorithm>

#include "method_params.hpp"
#include "random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// "schedules" carries the full list, while "entries" holds only the enabled ones, all with the
// same fixed next run; the cron expression is not evaluated. A record without "enabled" counts as
// switched off.
json features(const FakeSpace& space) {
  json entries = json::array();
  for (const auto& schedule : space.schedules) {
    if (schedule.value("enabled", false)) entries.push_back({{"id", schedule["id"]}, {"nextRunAt", "2030-01-07T08:00:00Z"}});
  }
  return {
      {"revision", space.features_revision},
      {"skills", json::array()},
      {"schedules", space.schedules},
      {"scheduler", {{"entries", entries}}},
  };
}

// The reference points into the stored list, so writing through it changes the Workspace, and
// adding or erasing a schedule may invalidate it. No return follows `refuse`: the function relies
// on it not coming back.
json& schedule_of(FakeSpace& space, const std::string& id) {
  for (auto& schedule : space.schedules) {
    if (schedule.value("id", "") == id) return schedule;
  }
  refuse("schedule_unavailable");
}

// Every feature write names the list it was decided on and answers the new list.
json changed(const MethodCall& call, FakeSpace& space) {
  // Raised before `features` reads it, so a write made at revision 4 answers with 5.
  space.features_revision += 1;
  call.engine.announce_change(space.workspace_id);
  return features(space);
}

json features_list(const MethodCall& call) { return features(current_space(call)); }

json features_update(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  check_revision(call, space.features_revision);
  if (string_param(call, "kind") != "schedule") refuse("feature_unavailable");
  json& schedule = schedule_of(space, string_param(call, "id"));
  schedule["enabled"] = bool_param(call, "enabled");
  return changed(call, space);
}

// Text made only of blanks counts as missing; what passes is returned trimmed.
std::string required_text(const json& input, const char* name) {
  if (!input.contains(name) || !input[name].is_string() || trimmed(input[name].get<std::string>()).empty()) {
    refuse("parameters_invalid", kInvalidParams);
  }
  return trimmed(input[name].get<std::string>());
}

json schedule_save(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  require_approved(call);
  check_revision(call, space.features_revision);
  const auto input = call.params.find("input");
  if (input == call.params.end() || !input->is_object()) refuse("parameters_invalid", kInvalidParams);
  const std::string agent_id = required_text(*input, "agentId");
  const FakeColleague* owner = space.colleague(agent_id);
  // The null test must stay first, since the other two read through the pointer.
  if (!owner || owner->kind != "colleague" || owner->state != "active") refuse("agent_unavailable");
  const auto rule = input->find("schedule");
  if (rule == input->end() || !rule->is_object() || rule->value("kind", "") != "cron") refuse("parameters_invalid", kInvalidParams);
  // Built afresh from the input, so unknown input fields are dropped. An update replaces the whole
  // record: leaving out "enabled" switches the schedule on, and leaving out "tz" clears it.
  json record = {
      {"name", required_text(*input, "name")},
      {"agentId", agent_id},
      {"enabled", input->value("enabled", true)},
      {"schedule", {{"kind", "cron"}, {"expr", required_text(*rule, "expr")}}},
      {"tz", input->value("tz", "")},
      {"task", required_text(*input, "task")},
  };
  const std::string id = input->value("id", "");
  if (id.empty()) {
    record["id"] = random_uuid();
    space.schedules.push_back(record);
  } else {
    // An id that is not in the list is refused, not created. A known one keeps its place in the
    // list.
    json& existing = schedule_of(space, id);
    record["id"] = id;
    existing = record;
  }
  return changed(call, space);
}

json schedule_delete(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  require_approved(call);
  check_revision(call, space.features_revision);
  const std::string id = string_param(call, "id");
  // Called only for its refusal. Without it, deleting an unknown id would remove nothing yet still
  // raise the revision and announce a change.
  schedule_of(space, id);
  auto& list = space.schedules;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const json& schedule) { return schedule.value("id", "") == id; }), list.end());
  return changed(call, space);
}

json tasks(const MethodCall& call) { return current_space(call).work_records; }

}  // namespace

void add_schedule_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.features.list", {"", features_list}},
      {"workspace.features.update", {"", features_update}},
      {"workspace.schedule.save", {"", schedule_save}},
      {"workspace.schedule.delete", {"", schedule_delete}},
      {"workspace.tasks", {"", tasks}},
  });
}

}  // namespace tavo::fake_engine
