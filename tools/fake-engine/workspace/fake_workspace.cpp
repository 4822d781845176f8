/*
 * Builds the in-memory Workspaces and turns them into the JSON the desktop reads.
 * make_fake_workspace fills two Workspaces through add_space, and set_up_space then lays a
 * scenario's values over one of them by label. The directory and view methods only read: they put
 * their answers together from small record builders and store nothing. Spaces and colleagues sit
 * in vectors, so pointers and references from the lookups, hire and add_space hold only until the
 * next one is added to the same vector.
 */
#include "workspace/fake_workspace.hpp"

#include "base/random_ids.hpp"
#include "workspace/channel_turns.hpp"
#include "workspace/runtime_options.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Fills the first five fields of FakeColleague by position and leaves the rest at their defaults.
// Four of them are strings, so reordering them in the struct would compile and still mix up the
// values.
FakeColleague make_colleague(const std::string& kind, const std::string& name, json history = json::array()) {
  return {"ag_" + random_uuid(), kind, name, random_uuid(), std::move(history)};
}

// The two roles keep their words under different keys, "content" for the user and "text" for the
// assistant, so a reader of the history must look at the role first.
json user(const std::string& text) { return {{"role", "user"}, {"content", text}}; }
json assistant(const std::string& text) { return {{"role", "assistant"}, {"text", text}}; }

// The identity the screens draw: the saved profile over the colleague's name.
json identity(const FakeColleague& colleague) {
  json record = {{"displayName", colleague.display_name}};
  // Only fields the profile holds are copied, so absent ones stay absent rather than null. A
  // "displayName" inside the profile is not read; the name comes from the colleague alone.
  for (const char* field : {"title", "emoji", "avatar", "bio", "accent", "character", "traits"}) {
    if (colleague.profile.contains(field)) record[field] = colleague.profile[field];
  }
  return record;
}

json agent_record(const FakeColleague& colleague) {
  json record = {
      {"agentId", colleague.agent_id},
      {"kind", colleague.kind},
      {"state", colleague.state},
      {"configRevision", colleague.config_revision},
      {"agentEpoch", colleague.agent_epoch},
      {"runtime", {{"id", colleague.runtime_id}, {"available", true}}},
      {"permissionTier", colleague.permission_tier},
      {"identity", identity(colleague)},
      {"profile", colleague.profile},
  };
  // The archive fields appear only in this state; an active colleague's record lacks both keys.
  if (colleague.state == "archived") {
    record["archivedAt"] = colleague.archived_at;
    record["pausedScheduleCount"] = colleague.paused_schedule_count;
  }
  return record;
}

// An empty string stands for "none" in the structs but must reach the client as JSON null.
json optional_id(const std::string& id) { return id.empty() ? json() : json(id); }

// The default and the active connection are one and the same id here.
json connections_record(const FakeSpace& space) {
  json record = {
      {"revision", space.connections_revision},
      {"defaultConnectionId", optional_id(space.default_connection_id)},
      {"activeConnectionId", optional_id(space.default_connection_id)},
      {"connections", space.connections},
  };
  // A flag that was not set is sent as false, so all four keys are present. Other keys in
  // connection_flags are left out.
  for (const char* flag : {"readOnly", "migrationPending", "unavailable", "recovered"}) {
    record[flag] = space.connection_flags.value(flag, false);
  }
  return record;
}

// Gives the full state of one conversation. Continuing is allowed exactly when admission_reason is
// empty, and the reason is then null.
json conversation(const FakeColleague& colleague) {
  json record = {
      {"sessionId", colleague.session_id},
      {"runId", optional_id(colleague.run_id)},
      {"taskId", optional_id(colleague.task_id)},
      {"revision", colleague.revision},
      {"state", colleague.run_state},
      {"unreadCount", colleague.unread_count},
      {"blockReason", colleague.block_reason},
      {"history", colleague.history},
      {"pendingQuestion", colleague.pending_question},
      {"pendingInteractions", colleague.pending_interactions},
      {"nativeSession",
       {{"runtimeId", colleague.runtime_id},
        {"revision", colleague.native_revision},
        {"lastResetRequestId", optional_id(colleague.last_reset_request_id)}}},
      {"resumeAdmission",
       {{"allowed", colleague.admission_reason.empty()},
        {"reason", colleague.admission_reason.empty() ? json() : json(colleague.admission_reason)}}},
      {"runtimeStages", colleague.runtime_stages},
      {"messageTimings", colleague.message_timings},
      {"contextCompactions", colleague.context_compactions},
  };
  // With a task, both objective and state are sent. Without one, a state alone can still be sent,
  // as for "blocked"; with neither, both keys are left out.
  if (!colleague.task_id.empty()) {
    record["objective"] = colleague.objective;
    record["taskState"] = colleague.task_state;
  } else if (!colleague.task_state.empty()) {
    record["taskState"] = colleague.task_state;
  }
  return record;
}

}  // namespace

// Returns null for an unknown id. Archived colleagues are found too, so callers that need an
// active one must test the state.
FakeColleague* FakeSpace::colleague(const std::string& agent_id) {
  for (auto& candidate : colleagues) {
    if (candidate.agent_id == agent_id) return &candidate;
  }
  return nullptr;
}

// Growing the vector can move the colleagues, so a pointer taken from colleague() before this call
// must be looked up again.
FakeColleague& FakeSpace::hire(const std::string& display_name, const json& profile) {
  colleagues.push_back(make_colleague("colleague", display_name));
  colleagues.back().profile = profile;
  return colleagues.back();
}

// The other overload only searches, so casting const away here changes nothing, and the result is
// const again.
const FakeColleague* FakeSpace::colleague(const std::string& agent_id) const {
  return const_cast<FakeSpace*>(this)->colleague(agent_id);
}

FakeSpace* FakeWorkspace::space(const std::string& id) {
  for (auto& candidate : spaces) {
    if (candidate.workspace_id == id) return &candidate;
  }
  return nullptr;
}

const FakeSpace* FakeWorkspace::space(const std::string& id) const {
  return const_cast<FakeWorkspace*>(this)->space(id);
}

// The braces fill FakeSpace by position, ending with an empty selection. The main colleague's id
// is random and known only once it exists, so it is selected on the next line.
FakeSpace& FakeWorkspace::add_space(const std::string& label) {
  FakeSpace space{"ws_" + random_uuid(), label, random_uuid(), {make_colleague("main", "Tavo")}, ""};
  space.selected_agent_id = space.colleagues.front().agent_id;
  space.connections = json::array({{{"id", "conn-local"},
                                    {"label", "Local model"},
                                    {"provider", "openai"},
                                    {"baseURL", "http://127.0.0.1:11434/v1"},
                                    {"defaultModel", "local-large"},
                                    {"status", "active"},
                                    {"keySaved", true},
                                    {"credentialRequired", false},
                                    {"cleanupPending", false}}});
  // Must equal the id of the connection above, as clients find the default by it.
  space.default_connection_id = "conn-local";
  seed_runtimes(space);
  spaces.push_back(std::move(space));
  // The local space has been moved from, so the reference has to come from the vector.
  return spaces.back();
}

json FakeWorkspace::directory() const {
  json list = json::array();
  for (const auto& space : spaces) {
    json entry = {{"workspaceId", space.workspace_id}, {"active", true}, {"label", space.label}};
    // An empty role leaves the key out instead of sending an empty string. Each Workspace is
    // marked active; the one in use is named by activeWorkspaceId.
    if (!space.role.empty()) entry["role"] = space.role;
    list.push_back(entry);
  }
  return {
      {"syntheticOnly", false}, {"executionMode", "workspace"},
      {"revision", revision},   {"activeWorkspaceId", active_workspace_id},
      {"workspaces", list},
  };
}

// The selection is taken from `colleague`, not from space.selected_agent_id, so the caller decides
// whose conversation is shown. The colleague should be one of this space's own. All colleagues are
// listed, archived ones included.
json FakeWorkspace::view(const FakeSpace& space, const FakeColleague& colleague) const {
  json agents = json::array();
  for (const auto& member : space.colleagues) agents.push_back(agent_record(member));
  return {
      {"syntheticOnly", false},
      {"executionMode", "workspace"},
      {"workspaceId", space.workspace_id},
      {"label", space.label},
      {"resourceGeneration", space.resource_generation},
      {"selectedAgentId", colleague.agent_id},
      {"agents", agents},
      {"conversation", conversation(colleague)},
      {"connections", connections_record(space)},
      {"runtimes", runtimes_record(space)},
      {"approvals", space.approvals},
      {"runtimeOptions", runtime_choices(space)},
      {"inheritance", nullptr},
  };
}

FakeWorkspace make_fake_workspace() {
  FakeWorkspace workspace;
  FakeSpace& studio = workspace.add_space("Studio");
  studio.colleagues.front().history = json::array({
      user("Draft the launch note for Friday."),
      assistant("Here is a first draft: Tavo Desktop now opens your Workspace straight away."),
      user("Make it shorter."),
      assistant("Tavo Desktop opens your Workspace at once."),
  });
  studio.colleagues.push_back(make_colleague(
      "colleague", "Mira", json::array({user("Check the figures in the report."), assistant("The totals add up.")})));
  studio.colleagues.push_back(make_colleague("colleague", "Jun"));
  // Taken only after both push_backs, which could have moved the elements. Index 0 is the main
  // colleague that add_space made.
  FakeColleague& mira = studio.colleagues[1];
  FakeColleague& jun = studio.colleagues[2];
  // The same id is used in the work records below, so Jun's conversation and the third record
  // describe one task. Their objective and status texts must be kept equal by hand.
  jun.task_id = random_uuid();
  jun.objective = "Tidy the release checklist";
  jun.task_state = "waiting_reply";
  studio.schedules = json::array({{
      {"id", random_uuid()},
      {"name", "Morning figures"},
      {"agentId", mira.agent_id},
      {"enabled", true},
      {"schedule", {{"kind", "cron"}, {"expr", "0 9 * * 1-5"}, {"display", "Weekdays at 09:00"}}},
      {"tz", "Europe/Berlin"},
      {"task", "Check yesterday's figures and report anything unusual."},
      {"source", "chat"},
      {"lastRun", {{"state", "completed"}, {"reason", ""}, {"occurredAt", "2026-12-14T08:00:00Z"}}},
  }});
  studio.work_records = json::array({
      {{"taskId", random_uuid()},
       {"objective", "Reconcile the quarterly report"},
       {"status", "running"},
       {"colleague", "Mira"}},
      {{"taskId", random_uuid()},
       {"objective", "Translate the launch note"},
       {"status", "completed"},
       {"colleague", "Mira"}},
      {{"taskId", jun.task_id},
       {"objective", "Tidy the release checklist"},
       {"status", "waiting_reply"},
       {"colleague", "Jun"}},
  });
  // The last use of `studio`: adding the next Workspace may move it and leave the reference
  // dangling.
  seed_channels(studio);

  FakeSpace& research = workspace.add_space("Research");
  research.colleagues.push_back(make_colleague("colleague", "Ada"));

  // Fetched again from the vector now that both Workspaces are in place.
  const FakeSpace& first = workspace.spaces.front();
  workspace.workspace_id = first.workspace_id;
  workspace.main_agent_id = first.colleagues.front().agent_id;
  workspace.resource_generation = first.resource_generation;
  workspace.session_id = first.colleagues.front().session_id;
  // This run, attempt and request are fresh ids that belong to no conversation above, where the
  // colleagues' run ids are still empty.
  workspace.run_id = random_uuid();
  workspace.attempt_id = random_uuid();
  workspace.request_id = random_uuid();
  workspace.active_workspace_id = first.workspace_id;
  workspace.core_instance_id = random_uuid();
  workspace.preferences = {
      {"theme", "system"},
      {"revision", 1},
      {"executionDetails", "brief"},
      {"collapseDetails", false},
      {"alwaysShowTimingDiagnostics", false},
      {"updates", {{"autoCheck", true}, {"lastChecked", nullptr}, {"skippedVersion", nullptr}, {"snooze", nullptr}}},
  };
  return workspace;
}

// Overwrites only what the set-up names and keeps the rest of the seeded values. A label that
// matches no Workspace does nothing.
void set_up_space(FakeWorkspace& workspace, const std::string& label, const json& setup) {
  for (auto& space : workspace.spaces) {
    if (space.label != label) continue;
    if (setup.contains("role")) space.role = setup["role"].get<std::string>();
    if (setup.contains("connectionFlags")) space.connection_flags = setup["connectionFlags"];
    if (setup.contains("connections")) {
      space.connections = setup["connections"];
      // The old default may not be in the new list, so the first entry takes its place. An empty
      // list gives "", which connections_record sends as null.
      space.default_connection_id = space.connections.empty() ? "" : space.connections.front().value("id", "");
    }
    for (const auto& id : setup.value("missingRuntimes", json::array()))
      mark_runtime_missing(space, id.get<std::string>());
  }
}

}  // namespace tavo::fake_engine
