/*
 * Builds sample data for scheduled work: a list of job records, conversations left by their runs,
 * and an agent team for one existing conversation. Plain strings tie these together: a run names
 * its job by id and room messages name members by path, so a renamed one must change in each
 * place. Texts are constants, while times are computed from the clock at each call. Schedules,
 * times and delivery take differing forms from job to job.
 */
#include "legacy/sample_automations.hpp"

#include <chrono>
#include <cstdlib>

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr long long kMinute = 60;
constexpr long long kHour = 3'600;
constexpr long long kDay = 86'400;

long long now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The engine writes times three ways; the sample uses each.
json seconds_from_now(long long seconds) { return now_seconds() + seconds; }
// The offset is added in seconds and the sum is then scaled: 14 * kHour adds 50,400 seconds before
// the factor of 1000.
json millis_from_now(long long seconds) { return (now_seconds() + seconds) * 1000; }
json iso_from_now(long long seconds) { return iso_time_from_now(seconds); }
// The same instant as `iso_time_from_now`, with milliseconds written out.
std::string iso_millis_from_now(long long seconds) {
  // Relies on the text ending in a single "Z", which is cut off and put back after the zeros:
  // 08:00:00Z becomes 08:00:00.000Z.
  std::string text = iso_time_from_now(seconds);
  return text.substr(0, text.size() - 1) + ".000Z";
}

// The personal workspace, where chat conversations live.
std::string personal_workspace(const LegacyState& state) {
  // An unset or empty HOME falls back to the state's working directory. The c_str() call gives
  // both branches of the conditional the same type.
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : state.cwd.c_str()) + "/.tavo/workspace";
}

json message(const char* role, const std::string& text) {
  return {{"role", role}, {"text", text}, {"attachments", json::array()}};
}

// Turns one run into a conversation whose run field carries the record, completed with the job's
// id and name. started_ago supplies only the defaults for startedAt and updatedAt, so a record
// that brings both ignores it. The session id is random and differs at each call.
LegacySession run(const LegacyState& state, const char* job_id, const char* job_name, const std::string& cwd,
                  long long started_ago, json record, json history) {
  LegacySession session;
  session.id = random_uuid();
  session.title = job_name;
  session.cwd = cwd;
  session.model = state.model;
  // Without its own updatedAt a run was last updated a minute after its start: 36,000 seconds ago
  // becomes 35,940. A given updatedAt has to be a string, since value converts to the default's
  // type and throws on a number.
  session.updated_at = record.value("updatedAt", iso_time_from_now(-started_ago + 60));
  session.source = "cron";
  session.job_id = job_id;
  session.history = std::move(history);
  record["jobId"] = job_id;
  record["jobName"] = job_name;
  record["title"] = job_name;
  // The default is wrapped in json so that value hands back whatever is there, be it seconds,
  // milliseconds or text.
  record["startedAt"] = record.value("startedAt", json(iso_from_now(-started_ago)));
  record["updatedAt"] = session.updated_at;
  session.run = std::move(record);
  return session;
}

// extra is applied over the defaults, so it can replace as well as add: the researcher's
// pendingMessages of 2 displaces the 0. A null in extra would remove the field.
json member(const char* id, const char* name, const char* runtime, const char* status, json extra = json::object()) {
  json agent = {{"id", id},           {"name", name},     {"path", std::string("/root/") + name},
                {"runtime", runtime}, {"status", status}, {"pendingMessages", 0}};
  agent.merge_patch(extra);
  return agent;
}

}  // namespace

json sample_automation_jobs(const LegacyState& state) {
  const std::string personal = personal_workspace(state);
  json jobs = json::array();
  // Two number forms meet in one record: lastRunAt is in seconds, nextRunAt in milliseconds. They
  // lie 24 hours apart, 10 back and 14 ahead, which fits a daily schedule.
  jobs.push_back({{"id", "morning-digest"},
                  {"name", "Morning digest"},
                  {"description", "Summarise yesterday's merges, releases and incidents."},
                  {"mode", "print"},
                  {"scheduleSpec", "0 8 * * *"},
                  {"task", "Summarise yesterday's changes.\nKeep it under ten lines."},
                  {"cwd", personal},
                  {"workspaceLabel", "Personal workspace"},
                  {"timezone", "Europe/Berlin"},
                  {"enabled", true},
                  {"lastStatus", "ok"},
                  {"lastRunAt", seconds_from_now(-10 * kHour)},
                  {"lastDurationMs", 12'345},
                  {"nextRunAt", millis_from_now(14 * kHour)},
                  {"delivery", {{"kind", "none"}}}});
  // Gives nextRuns as a list instead of a single nextRunAt, and taskPreview in place of task. The
  // times stay 24 hours apart: -20, 4 and 28 hours from now.
  jobs.push_back({{"id", "standup-notes"},
                  {"name", "Stand-up notes"},
                  {"taskPreview", "Collect the team's open pull requests for the stand-up."},
                  {"schedule", {{"expression", "30 9 * * 1-5"}}},
                  {"tz", "America/New_York"},
                  {"enabled", true},
                  {"lastStatus", "ok"},
                  {"lastRunAt", iso_from_now(-20 * kHour)},
                  {"lastDurationMs", 9'500},
                  {"nextRuns", {iso_from_now(4 * kHour), iso_from_now(28 * kHour)}},
                  {"delivery", {{"kind", "webhook"}, {"state", "retrying"}, {"pendingCount", 2}}}});
  // The cron expression sits between backticks inside a longer text, so a reader must extract it.
  // lastError repeats the error of this job's run in sample_scheduled_runs.
  jobs.push_back({{"id", "invoice-check"},
                  {"name", "Monthly invoice check"},
                  {"task", "Check last month's invoices against the ledger."},
                  {"schedule", {{"cron", "cron: `0 7 1 * *`"}}},
                  {"cwd", "/srv/projects/harbor-api"},
                  {"enabled", true},
                  {"lastStatus", "error"},
                  {"lastError", "Connection refused by ledger.example:5432"},
                  {"consecutiveErrors", 3},
                  {"lastRunAt", iso_from_now(-3 * kDay)},
                  {"lastDurationMs", 950},
                  {"nextRunAt", iso_from_now(20 * kDay)},
                  {"delivery", {{"kind", "email"}, {"label", "Finance inbox"}, {"state", "dead_letter"}}}});
  // The interval of 5,400,000 ms is 90 minutes. The job is disabled and carries no nextRunAt.
  jobs.push_back({{"id", "site-sync"},
                  {"name", "Site sync"},
                  {"mode", "command"},
                  {"schedule", {{"everyMs", 5'400'000}}},
                  {"cwd", "/srv/projects/atlas-site"},
                  {"enabled", false},
                  {"lastStatus", "error"},
                  {"lastRunAt", iso_from_now(-2 * kDay)},
                  {"consecutiveErrors", 1}});
  // Here the schedule is a bare string, not an object. runningSince lies two minutes back, the
  // same start the matching run is given, so the two must move together.
  jobs.push_back({{"id", "backup-notes"},
                  {"name", "Back up notes"},
                  {"schedule", "every 2h"},
                  {"enabled", true},
                  {"lastStatus", "running"},
                  {"runningSince", iso_from_now(-2 * kMinute)},
                  {"lastRunAt", iso_from_now(-2 * kHour)},
                  {"nextRunAt", iso_from_now(2 * kHour)},
                  {"deliver", "https://hooks.example.test/notes"}});
  // A one-time schedule whose runAt equals lastRunAt: it has already fired and names no next run.
  jobs.push_back({{"id", "release-reminder"},
                  {"name", "Release reminder"},
                  {"task", "Remind me to tag the release."},
                  {"schedule", {{"kind", "once"}, {"runAt", iso_from_now(-kDay)}}},
                  {"enabled", true},
                  {"lastStatus", "ok"},
                  {"lastRunAt", iso_from_now(-kDay)},
                  {"lastDurationMs", 125'000}});
  jobs.push_back({{"id", "weekly-metrics"},
                  {"name", "Weekly metrics"},
                  {"mode", "org"},
                  {"schedule", {{"everyMs", 172'800'000}}},
                  {"enabled", true},
                  {"lastStatus", "timed_out"},
                  {"lastRunAt", iso_from_now(-kDay)},
                  {"nextRunDeferred", true},
                  {"deliver", {{"type", "Webhook"}}}});
  // Both arrays are read by the same index, so the loop bound of 3 has to follow when they grow or
  // shrink.
  const char* skip_codes[] = {"delivery_configuration_required", "delivery_blocked", "delivery_dead_letter"};
  const char* skip_names[] = {"Team chat summary", "Customer follow-ups", "Partner report"};
  // Index 1 gives skipped-2, skipped two hours ago and next due in two hours, with deliverMode off
  // and a null skip reason. The json wrappers give both arms of a conditional one type.
  for (int index = 0; index < 3; ++index) {
    jobs.push_back({{"id", std::string("skipped-") + std::to_string(index + 1)},
                    {"name", skip_names[index]},
                    {"schedule", {{"everyMs", 7'200'000}}},
                    {"enabled", true},
                    {"lastSkippedAt", iso_from_now(-(index + 1) * kHour)},
                    {"lastSkipCode", skip_codes[index]},
                    {"lastSkipReason", index == 0 ? json("The chat gateway has no target channel.") : json()},
                    {"nextRunAt", iso_from_now((index + 1) * kHour)},
                    {"deliver", index == 2 ? json("feishu") : json({{"kind", "chat"}})},
                    {"deliverMode", index == 1 ? "off" : "on"}});
  }
  // Has no last-run fields, as for a job that has not run yet.
  jobs.push_back({{"id", "quarterly-review"},
                  {"name", "Quarterly review draft"},
                  {"schedule", {{"label", "Every quarter"}, {"kind", "cron"}, {"expression", "0 9 1 1,4,7,10 *"}}},
                  {"enabled", true},
                  {"nextRunAt", iso_from_now(40 * kDay)}});
  return jobs;
}

// Each job id passed below also occurs in sample_automation_jobs; changing it on one side alone
// would leave a run without its job.
std::vector<LegacySession> sample_scheduled_runs(const LegacyState& state) {
  const std::string personal = personal_workspace(state);
  std::vector<LegacySession> runs;
  runs.push_back(run(state, "morning-digest", "Morning digest", personal, 10 * kHour,
                     {{"status", "ok"},
                      {"summary", "Three merges, one release tag and no open incidents."},
                      {"durationMs", 12'345},
                      {"unread", true}},
                     {message("user", "<system-reminder>Scheduled run of Morning digest.</system-reminder>"),
                      message("user", "Summarise yesterday's changes."),
                      message("assistant", "Three merges, one release tag and no open incidents.")}));
  // Brings its own times in two forms, seconds for the start and text with milliseconds for the
  // update one second later, so the defaults in run are not used.
  runs.push_back(run(state, "invoice-check", "Monthly invoice check", "/srv/projects/harbor-api", 3 * kDay,
                     {{"status", "error"},
                      {"error", "Connection refused by ledger.example:5432"},
                      {"needsAttention", true},
                      {"durationMs", 950},
                      {"startedAt", seconds_from_now(-3 * kDay)},
                      {"updatedAt", iso_millis_from_now(-3 * kDay + 1)}},
                     {message("user", "Check last month's invoices against the ledger."),
                      message("assistant", "The ledger refused the connection; nothing was checked.")}));
  runs.push_back(run(state, "standup-notes", "Stand-up notes", "/srv/projects/atlas-site", 20 * kHour,
                     {{"durationMs", 9'500}, {"startedAt", millis_from_now(-20 * kHour)}},
                     {message("user", "Collect the team's open pull requests for the stand-up."),
                      message("assistant", "Four pull requests are open; two wait on review.")}));
  runs.push_back(run(state, "weekly-metrics", "Weekly metrics", personal, kDay,
                     {{"status", "timed_out"}, {"durationMs", 120'000}},
                     {message("user", "Gather this week's metrics."),
                      message("assistant", "The metrics service did not answer in time.")}));
  // Still running, so the history ends with the user's request. updatedAt takes the default, 120 -
  // 60 = 60 seconds ago.
  runs.push_back(run(state, "backup-notes", "Back up notes", personal, 2 * kMinute,
                     {{"status", "running"}, {"unread", true}}, {message("user", "Back up the notes folder.")}));
  return runs;
}

// Needs state.sessions to be filled beforehand, since the team is keyed by the id of its first
// entry. With no sessions the map stays empty.
std::map<std::string, json> sample_agent_teams(const LegacyState& state) {
  std::map<std::string, json> teams;
  if (state.sessions.empty()) return teams;
  // One providerSessionId contains a quote, a semicolon and spaces, so these ids are free text,
  // not plain identifiers.
  const json agents = {
      member("agent-researcher", "researcher", "tavo", "working", {{"pendingMessages", 2}}),
      member("agent-reviewer", "reviewer", "tavo", "completed", {{"role", {{"ref", "global:mira"}}}}),
      member("task-upload-fix", "upload_fix", "codex", "working",
             {{"workspace", {{"state", "changes"}}},
              {"runtimeSessionId", "term-upload-fix"},
              {"providerSessionId", "019a-thread.7f3a"}}),
      member("task-billing", "billing_review", "claude", "queued", {{"providerSessionId", "it's; rm -rf ~"}}),
      member("task-notes", "notes_pass", "pi", "completed"),
  };
  const json room = {{"id", "room-launch"},
                     {"name", "launch_review"},
                     {"participantPaths", {"/root/researcher", "/root/reviewer"}},
                     {"messages",
                      {{{"id", "m1"},
                        {"sourcePath", "/root"},
                        {"content", "Compare the two launch notes."},
                        {"createdAt", iso_time_from_now(-20 * kMinute)}},
                       {{"id", "m2"},
                        {"sourcePath", "/root/researcher"},
                        {"content", "The second one is shorter and names the date."},
                        {"createdAt", iso_time_from_now(-15 * kMinute)}}}}};
  // nextMessage continues the numbering after m1 and m2.
  teams[state.sessions.front().id] = {{"agents", agents}, {"rooms", {room}}, {"nextMessage", 3}};
  return teams;
}

}  // namespace tavo::fake_engine
