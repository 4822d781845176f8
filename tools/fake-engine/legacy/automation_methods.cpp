// Scheduled work: the jobs, their runs of source "cron" and the scheduler's
// health. Runs are read and forked through the conversation methods.
#include "base/iso_time.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Answers one listing call from the engine's state and its scenario. The jobs are passed on as
// stored, each run is flattened into a record, and the scheduler's health is a ready record
// changed by the scenario's merge patch. Without a patch this returns null and the listing omits
// the key.
json scheduler_record(const LegacyCall& call) {
  const auto& patch = call.engine.scenario.automation.scheduler_patch;
  if (!patch) return nullptr;
  json scheduler = {{"supported", true},
                    {"installed", true},
                    {"healthy", true},
                    {"status", "ready"},
                    {"lastTickAt", iso_time_from_now(-30)}};
  scheduler.merge_patch(*patch);
  return scheduler;
}

json run_record(const LegacySession& run) {
  // Run details that are not an object are replaced by an empty one. The three keys set below win
  // over any of the same name in the details.
  json record = run.run.is_object() ? run.run : json::object();
  record["id"] = run.id;
  record["source"] = run.source;
  record["cwd"] = run.cwd;
  return record;
}

json list(const LegacyCall& call) {
  const auto& state = call.engine.state;
  json sessions = json::array();
  for (const auto& run : state.scheduled_runs) sessions.push_back(run_record(run));
  json answer = {{"jobs", state.automation_jobs}, {"sessions", sessions}};
  if (json scheduler = scheduler_record(call); !scheduler.is_null()) answer["scheduler"] = scheduler;
  return answer;
}

}  // namespace

void add_automation_methods(LegacyMethodTable& table) { table["automation.list"] = list; }

}  // namespace tavo::fake_engine
