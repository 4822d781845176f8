/*
 * Reads and changes the settings of one colleague in the current space. Methods take the colleague
 * through guarded_colleague and refuse bad or badly timed requests. Writes raise the colleague's
 * configuration revision, or its epoch when the archive state changes, and then go through
 * changed, which announces them. archive_status is the reading partner of set_archived: it hands
 * out the run id that set_archived wants back in confirmedRunIds before it stops running work.
 */
#include "workspace/colleagues.hpp"

#include <algorithm>

#include "base/iso_time.hpp"
#include "workspace/method_params.hpp"
#include "workspace/runtime_options.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// A schedule belongs to a colleague through its agentId alone; one without that field reads as ""
// and matches no colleague that has an id.
bool owns(const json& schedule, const FakeColleague& colleague) {
  return schedule.value("agentId", "") == colleague.agent_id;
}

// Counts just the schedules that archiving would pause: owned and enabled. With three owned
// schedules of which one is off, the answer is 2, and set_archived would report the same number as
// pausedSchedules.
int enabled_schedules(const FakeSpace& space, const FakeColleague& colleague) {
  return static_cast<int>(std::count_if(space.schedules.begin(), space.schedules.end(), [&](const json& schedule) {
    return owns(schedule, colleague) && schedule.value("enabled", false);
  }));
}

// Checks the runtime against the space before a caller stores it, so a colleague is not switched
// to a runtime the space lacks.
std::string runtime_param(const MethodCall& call, const FakeSpace& space) {
  const std::string id = string_param(call, "runtimeId");
  if (!runtime_installed(space, id)) refuse("runtime_unavailable");
  return id;
}

// Runtime, tier and archive changes look at this first, because they must not pull the settings
// from under a run in progress.
bool busy(const FakeColleague& colleague) { return colleague.run_state == "running"; }

// Last step of a write: call it after the fields and revisions are set, so that whoever reacts to
// the announcement reads the new state. The null it returns serves as the whole answer of the
// simpler methods.
json changed(const MethodCall& call, const FakeSpace& space, const FakeColleague& colleague) {
  call.engine.announce_change(space.workspace_id, colleague.agent_id);
  return nullptr;
}

// An engine file runs only once its fingerprint was confirmed; a model that
// no longer fits its list is reported as a failed step after the switch.
json apply_runtime_form(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = guarded_colleague(call, space);
  const std::string runtime = runtime_param(call, space);
  if (busy(colleague)) refuse("agent_busy");
  // Collects the names of the steps that took effect, in order, for example ["confirm", "runtime",
  // "model"]. The caller needs them because a failed model step does not undo the earlier ones.
  json applied = json::array();
  json failed = nullptr;
  // The "pi" runtime has no engine file to confirm, so it skips this block.
  if (runtime != "pi") {
    const json file = engine_file(space, runtime);
    const std::string use = file.value("use", "");
    if (use == "unavailable") refuse("agent_runtime_unavailable");
    const json confirm = call.params.value("confirm", json());
    // A file that is already "ready" needs no confirmation, and a confirm object sent along with
    // it is ignored.
    if (use != "ready") {
      if (!confirm.is_object() || confirm.value("fingerprint", "") != file.value("fingerprint", ""))
        refuse("runtime_confirmation_invalid");
      const std::string source = confirm.value("loginSource", "");
      if (source != "host" && source != "isolated") refuse("parameters_invalid", kInvalidParams);
      // Both values are kept per runtime in the space, not on the colleague. They are written
      // after every refusal of this method has been passed.
      runtime_model_state(space, runtime)["confirmed"] = file["fingerprint"];
      runtime_model_state(space, runtime)["loginSource"] = source;
      applied.push_back("confirm");
    }
  }
  // Choosing the runtime the colleague already has is no change and adds no "runtime" step.
  if (colleague.runtime_id != runtime) {
    colleague.runtime_id = runtime;
    applied.push_back("runtime");
  }
  const json model = call.params.value("model", json());
  if (model.is_object()) {
    json& state = runtime_model_state(space, runtime);
    // The model list has its own revision, separate from the colleague's. A missing
    // expectedRevision reads as -1, so it fails the step unless the stored revision is -1 too.
    // With revision 4 stored, sending 4 saves the choice and leaves 5, while sending 3 reports the
    // failed step.
    if (model.value("expectedRevision", -1LL) != state["revision"].get<long long>()) {
      failed = {
          {"step", "model"}, {"message", "Model list changed"}, {"data", {{"messageKey", "ws.notice.scopeChanged"}}}};
    } else {
      state["modelId"] = model.value("modelId", "");
      state["effort"] = model.value("effort", json());
      state["revision"] = state["revision"].get<int>() + 1;
      applied.push_back("model");
    }
  }
  // One call raises the revision by one however many steps were applied, and not at all when none
  // was.
  if (!applied.empty()) colleague.config_revision += 1;
  changed(call, space, colleague);
  json answer = {{"applied", applied}};
  if (!failed.is_null()) answer["failed"] = failed;
  return answer;
}

json set_permission_tier(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = guarded_colleague(call, space);
  const std::string tier = string_param(call, "permissionTier");
  // Only the tiers this engine's platform offers can be set.
  const auto& platform = call.engine.scenario.runtime_platform;
  // Without a scenario platform the two default tiers apply; a platform that lists no tiers offers
  // none, so every request is then refused.
  const json tiers =
      platform ? platform->value("permissionTiers", json::array()) : json::array({"full-protected", "controlled"});
  if (std::find(tiers.begin(), tiers.end(), json(tier)) == tiers.end()) refuse("permission_tier_unavailable");
  if (busy(colleague)) refuse("agent_busy");
  colleague.permission_tier = tier;
  colleague.config_revision += 1;
  return changed(call, space, colleague);
}

json set_runtime(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = guarded_colleague(call, space);
  const std::string runtime = runtime_param(call, space);
  if (busy(colleague)) refuse("agent_busy");
  colleague.runtime_id = runtime;
  colleague.config_revision += 1;
  return changed(call, space, colleague);
}

json running_work(const FakeColleague& colleague) {
  json runs = json::array();
  if (busy(colleague)) {
    runs.push_back({{"runId", colleague.run_id},
                    {"taskId", ""},
                    {"title", "Conversation"},
                    {"kind", "chat"},
                    {"state", "running"}});
  }
  return runs;
}

json archive_status(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = guarded_colleague(call, space);
  // Other kinds cannot be archived, so they are refused here just as in set_archived.
  if (colleague.kind != "colleague") refuse("agent_unavailable");
  return {
      {"workspaceId", space.workspace_id},   {"resourceGeneration", space.resource_generation},
      {"agentId", colleague.agent_id},       {"configRevision", colleague.config_revision},
      {"agentEpoch", colleague.agent_epoch}, {"scheduledTasks", enabled_schedules(space, colleague)},
      {"runs", running_work(colleague)},
  };
}

json set_archived(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = guarded_colleague(call, space);
  if (colleague.kind != "colleague") refuse("agent_unavailable");
  const bool archived = bool_param(call, "archived");
  // stopped and paused stay 0 on a restore, and both are reported in the answer either way.
  int stopped = 0;
  if (archived && busy(colleague)) {
    // Running work stops only when the user confirmed exactly that run.
    const json confirmed = call.params.value("confirmedRunIds", json::array());
    // The ids must name the run that is active now. If the user confirmed run A and run B has
    // started since, the call is refused and B goes on.
    if (std::find(confirmed.begin(), confirmed.end(), json(colleague.run_id)) == confirmed.end()) {
      refuse("archive_confirmation_required");
    }
    colleague.run_id.clear();
    colleague.run_state = "cancelled";
    stopped = 1;
  }
  int paused = 0;
  if (archived) {
    // Archiving pauses the colleague's schedules; restoring leaves them paused.
    for (auto& schedule : space.schedules) {
      if (owns(schedule, colleague) && schedule.value("enabled", false)) {
        schedule["enabled"] = false;
        paused += 1;
      }
    }
    // Schedules have a revision of their own, which moves just when at least one of them was
    // really paused.
    if (paused > 0) space.features_revision += 1;
    colleague.archived_at = iso_time_from_now();
    colleague.paused_schedule_count = paused;
  }
  colleague.state = archived ? "archived" : "active";
  // The epoch rises on archive and on restore, so a request made against the earlier state can be
  // told apart.
  colleague.agent_epoch += 1;
  // An archived colleague must not stay selected, so the selection falls back to the first one in
  // the list.
  if (archived && space.selected_agent_id == colleague.agent_id)
    space.selected_agent_id = space.colleagues.front().agent_id;
  changed(call, space, colleague);
  return {
      {"agent",
       {{"agentId", colleague.agent_id},
        {"kind", colleague.kind},
        {"state", colleague.state},
        {"configRevision", colleague.config_revision},
        {"agentEpoch", colleague.agent_epoch}}},
      {"pausedSchedules", paused},
      {"stoppedTasks", stopped},
  };
}

json update_persona(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeColleague& colleague = guarded_colleague(call, space);
  const auto input = call.params.find("input");
  if (input == call.params.end() || !input->is_object() || !input->contains("profile") ||
      !(*input)["profile"].is_object()) {
    refuse("parameters_invalid", kInvalidParams);
  }
  const json& profile = (*input)["profile"];
  // A profile without a displayName keeps the colleague's current name; a name of blanks alone is
  // refused.
  if (profile.contains("displayName")) {
    if (!profile["displayName"].is_string() || trimmed(profile["displayName"].get<std::string>()).empty()) {
      refuse("parameters_invalid", kInvalidParams);
    }
    colleague.display_name = trimmed(profile["displayName"].get<std::string>());
  }
  // The new profile replaces the old one as a whole, so fields the caller leaves out are gone
  // afterwards.
  colleague.profile = profile;
  colleague.config_revision += 1;
  return changed(call, space, colleague);
}

}  // namespace

// Map insertion keeps an entry that already exists under the same name, so these methods do not
// override ones added earlier.
void add_colleague_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.agents.applyRuntimeForm", {"workspace.runtime-form.v1", apply_runtime_form}},
      {"workspace.agents.setPermissionTier", {"workspace.runtime-permissions.v1", set_permission_tier}},
      {"workspace.agents.setRuntime", {"", set_runtime}},
      {"workspace.agents.archiveStatus", {"workspace.agents.archive.v1", archive_status}},
      {"workspace.agents.setArchived", {"workspace.agents.archive.v1", set_archived}},
      {"workspace.agents.updatePersona", {"", update_persona}},
  });
}

}  // namespace tavo::fake_engine
