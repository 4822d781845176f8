/*
 * Serves the feature list, which joins skills and schedules, and the Workspace's work records.
 * Both kinds of feature share `features_revision`: a write checks it, raises it and answers the
 * whole new list, so the caller can go on from that answer. Skills are seeded when first asked
 * for, and run state is worked out from the schedules on each read. Schedules are only records
 * here: the next run is a fixed time and no code in this file starts one.
 */
#include "workspace/schedules.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "base/random_ids.hpp"
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// 15 minutes, as 15 * 60 * 1000. The bound itself is allowed.
constexpr long long kMinEveryMs = 900000;
// 365 days, as 365 * 86400000. This does not fit in 32 bits, hence `long long`.
constexpr long long kMaxEveryMs = 31536000000;

// The current time in milliseconds, the unit `schedule_rule` compares "runAt" in.
double now_ms() { return std::floor(static_cast<double>(g_get_real_time()) / 1000.0); }

// Two library skills (one pinned with a newer version waiting) and one
// private copy, each with the text a pinned version reads back.
json& skills_of(FakeSpace& space) {
  // Any array counts as seeded, so edits are kept and the sample is written once per space. The
  // reference points into the space, and changes made through it last.
  if (space.skills.is_array()) return space.skills;
  space.skills = json::array({
      {{"id", "release-notes"},
       {"description", "Write release notes from merged changes."},
       {"source", "global"},
       {"version", "3f2a9c1d7e4b8a60"},
       {"availableVersion", "9b1e04c2d6f3a785"},
       {"enabled", true},
       {"locked", true},
       {"content", "# Release notes\nGroup changes by area and keep each line short.\n"}},
      {{"id", "tone-guide"},
       {"description", "Keep replies friendly and brief."},
       {"source", "private"},
       {"version", "a71c55e0b2d94f13"},
       {"availableVersion", "a71c55e0b2d94f13"},
       {"enabled", true},
       {"locked", true},
       {"content", "# Tone\nFriendly, brief, no jargon.\n"}},
      {{"id", "data-cleanup"},
       {"description", "Tidy spreadsheets before analysis."},
       {"source", "global"},
       {"version", "c0ffee1234567890"},
       {"availableVersion", "c0ffee1234567890"},
       {"enabled", false},
       {"locked", false},
       {"content", "# Data cleanup\nTrim blanks and fix dates.\n"}},
  });
  return space.skills;
}

// Works on copies: the text is removed from the answer but stays in the space, where `skill_read`
// finds it.
json public_skills(FakeSpace& space) {
  json list = json::array();
  for (const auto& skill : skills_of(space)) {
    json entry = skill;
    entry.erase("content");
    list.push_back(entry);
  }
  return list;
}

// Run state per schedule: the seeded chat schedule ran once; enabled ones have a next run.
json scheduler(const FakeSpace& space) {
  json entries = json::array();
  json runs = json::object();
  for (const auto& schedule : space.schedules) {
    const std::string id = schedule.value("id", "");
    // Each schedule gets a state, but only enabled ones get an entry and a next run. A disabled
    // one keeps null here.
    json state = {{"nextRunAt", nullptr}, {"awaitingHandoff", false}};
    if (schedule.value("enabled", false)) {
      state["nextRunAt"] = "2030-01-07T08:00:00Z";
      entries.push_back({{"id", id}, {"nextRunAt", "2030-01-07T08:00:00Z"}});
    }
    if (schedule.contains("lastRun")) state["lastRun"] = schedule["lastRun"];
    runs[id] = state;
  }
  return {{"entries", entries}, {"schedules", runs}};
}

json features(FakeSpace& space) {
  json schedules = json::array();
  for (const auto& schedule : space.schedules) {
    json entry = schedule;
    // The last run is reported under "scheduler", so it is taken out of the copied record.
    entry.erase("lastRun");
    schedules.push_back(entry);
  }
  return {
      {"revision", space.features_revision},
      {"skills", public_skills(space)},
      {"schedules", schedules},
      {"scheduler", scheduler(space)},
  };
}

// Refuses an unknown id and so never returns without a schedule. The reference points into the
// list; do not keep it across an insert or erase.
json& schedule_of(FakeSpace& space, const std::string& id) {
  for (auto& schedule : space.schedules) {
    if (schedule.value("id", "") == id) return schedule;
  }
  refuse("schedule_unavailable");
}

json& skill_of(FakeSpace& space, const std::string& id) {
  for (auto& skill : skills_of(space)) {
    if (skill.value("id", "") == id) return skill;
  }
  refuse("skill_unavailable");
}

// Every feature write names the list it was decided on and answers the new list.
json changed(const MethodCall& call, FakeSpace& space) {
  // Raised before the list is built, so the answer carries the new number: a write decided on
  // revision 5 answers with 6.
  space.features_revision += 1;
  call.engine.announce_change(space.workspace_id);
  return features(space);
}

json features_list(const MethodCall& call) { return features(current_space(call)); }

// Changes a skill or switches a schedule on or off. The skill's parameters are all read and
// checked before its first field is written, so a refusal leaves it as it was.
json features_update(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  check_revision(call, space.features_revision);
  const std::string kind = string_param(call, "kind");
  if (kind == "skill") {
    json& skill = skill_of(space, string_param(call, "id"));
    const bool enabled = bool_param(call, "enabled");
    const std::string version = string_param(call, "version");
    // Only the pinned version or the one offered as an update can be pinned.
    if (version != skill.value("version", "") && version != skill.value("availableVersion", ""))
      refuse("skill_version_unavailable");
    skill["enabled"] = enabled;
    // Pinning follows enabling: switching a skill off also unpins it, and `skill_read` then
    // refuses it.
    skill["locked"] = enabled;
    // Moving to the offered version gives up the old one. Once release-notes is at
    // 9b1e04c2d6f3a785, both stored versions are that string and 3f2a9c1d7e4b8a60 is refused.
    skill["version"] = version;
    return changed(call, space);
  }
  if (kind != "schedule") refuse("feature_unavailable");
  json& schedule = schedule_of(space, string_param(call, "id"));
  schedule["enabled"] = bool_param(call, "enabled");
  return changed(call, space);
}

json skill_read(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const json& skill = skill_of(space, string_param(call, "id"));
  if (!skill.value("locked", false)) refuse("skill_not_pinned");
  return {{"id", skill["id"]}, {"content", skill["content"]}};
}

// Replaces the skill in place under its id, so the text it had is gone and the list keeps its
// length.
json skill_fork(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  require_approved(call);
  check_revision(call, space.features_revision);
  json& skill = skill_of(space, string_param(call, "id"));
  const std::string content = string_param(call, "content");
  // `size()` counts bytes, so the limit is 192000 bytes, room for 64000 characters of three UTF-8
  // bytes each.
  if (content.size() > 64000 * 3) refuse("skill_too_large");
  skill["content"] = content;
  skill["source"] = "private";
  skill["enabled"] = true;
  skill["locked"] = true;
  // Two pieces of eight characters give 16, the length of the sample versions. The offered version
  // is set to the same string, so no update is waiting.
  skill["version"] = random_uuid().substr(0, 8) + random_uuid().substr(0, 8);
  skill["availableVersion"] = skill["version"];
  return changed(call, space);
}

// Refuses a field that is missing, not a string or blank, and returns the rest trimmed: "  Digest
// " becomes "Digest". The `contains` test must stay first, because indexing a const object with a
// missing key is undefined.
std::string required_text(const json& input, const char* name) {
  if (!input.contains(name) || !input[name].is_string() || trimmed(input[name].get<std::string>()).empty()) {
    refuse("parameters_invalid", kInvalidParams);
  }
  return trimmed(input[name].get<std::string>());
}

// The three record kinds the Core keeps, checked as strictly as it does.
json schedule_rule(const json& rule) {
  // `value` throws on anything but an object, so this check comes first. The rule is then rebuilt
  // from known fields, and others the caller sent are dropped.
  if (!rule.is_object()) refuse("parameters_invalid", kInvalidParams);
  const std::string kind = rule.value("kind", "");
  if (kind == "cron") return {{"kind", "cron"}, {"expr", required_text(rule, "expr")}};
  if (kind == "every") {
    const auto every = rule.find("everyMs");
    // An integer is required: 900000 passes, but 900000.0 is a floating-point number in JSON and
    // is refused.
    if (every == rule.end() || !every->is_number_integer()) refuse("parameters_invalid", kInvalidParams);
    const long long ms = every->get<long long>();
    if (ms < kMinEveryMs || ms > kMaxEveryMs) refuse("schedule_interval_invalid");
    return {{"kind", "every"}, {"everyMs", ms}, {"display", rule.value("display", "")}};
  }
  if (kind == "once") {
    const auto at = rule.find("runAt");
    if (at == rule.end() || !at->is_number()) refuse("parameters_invalid", kInvalidParams);
    // A time equal to now counts as past.
    if (at->get<double>() <= now_ms()) refuse("schedule_time_past");
    return {{"kind", "once"}, {"runAt", at->get<double>()}, {"display", rule.value("display", "")}};
  }
  refuse("parameters_invalid", kInvalidParams);
}

// Adds or edits a schedule. The new record is built completely before the list is searched, so a
// bad field refuses the call with the list unchanged.
json schedule_save(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  require_approved(call);
  check_revision(call, space.features_revision);
  const auto input = call.params.find("input");
  if (input == call.params.end() || !input->is_object()) refuse("parameters_invalid", kInvalidParams);
  const std::string agent_id = required_text(*input, "agentId");
  const FakeColleague* owner = space.colleague(agent_id);
  // The owner must be an active colleague; an unknown agent or one of another kind is refused
  // alike.
  if (!owner || owner->kind != "colleague" || owner->state != "active") refuse("agent_unavailable");
  const auto rule = input->find("schedule");
  if (rule == input->end()) refuse("parameters_invalid", kInvalidParams);
  json record = {
      {"name", required_text(*input, "name")},
      {"agentId", agent_id},
      {"enabled", input->value("enabled", true)},
      {"schedule", schedule_rule(*rule)},
      {"tz", trimmed(input->value("tz", ""))},
      {"task", required_text(*input, "task")},
      {"source", "workspace"},
  };
  // Three cases follow: no id adds a record under a random one, a known id edits that record, and
  // an unknown id adds a record under the id given.
  const std::string id = input->value("id", "");
  json* existing = nullptr;
  for (auto& schedule : space.schedules) {
    if (!id.empty() && schedule.value("id", "") == id) existing = &schedule;
  }
  if (existing) {
    // An edit keeps where the schedule came from and its history.
    for (const char* kept : {"source", "anchor", "lastRun"}) {
      // Stored values win over the ones just built, so an edited schedule keeps its own "source"
      // and is not relabelled "workspace". A field it never had is left alone.
      if (existing->contains(kept)) record[kept] = (*existing)[kept];
    }
    record["id"] = id;
    *existing = record;
  } else {
    record["id"] = id.empty() ? random_uuid() : id;
    space.schedules.push_back(record);
  }
  return changed(call, space);
}

json schedule_delete(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  require_approved(call);
  check_revision(call, space.features_revision);
  const std::string id = string_param(call, "id");
  // Called only for its refusal when the id is unknown; without it, deleting nothing would still
  // raise the revision.
  schedule_of(space, id);
  auto& list = space.schedules;
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const json& schedule) { return schedule.value("id", "") == id; }),
      list.end());
  return changed(call, space);
}

json tasks(const MethodCall& call) { return current_space(call).work_records; }

}  // namespace

void add_schedule_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.features.list", {"", features_list}},
      {"workspace.features.update", {"", features_update}},
      {"workspace.skill.read", {"", skill_read}},
      {"workspace.skill.fork", {"", skill_fork}},
      {"workspace.schedule.save", {"", schedule_save}},
      {"workspace.schedule.delete", {"", schedule_delete}},
      {"workspace.tasks", {"", tasks}},
  });
}

}  // namespace tavo::fake_engine
