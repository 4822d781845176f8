// Changes to scheduled jobs: checking a schedule, adding the job a
// conversation drafted, and editing, pausing and deleting jobs. A job owned
// by a colleague is changed only by a caller naming that same owner, and a
// job without one only by a caller naming none.
#include <algorithm>
#include <chrono>
#include <regex>

#include "base/iso_time.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Edits the job list in the engine's state, which the handlers share. Each handler that changes an
// existing job finds it through job_of, which also compares owners, and the schedule and name
// checks are shared between adding and updating. No schedule is ever worked out: the next run is a
// fixed distance from now. The colleagues' sample jobs are put into the same list by a separate
// function that takes the state directly.
constexpr std::size_t kMaxNameLength = 60;
constexpr long long kHourMs = 3'600'000;

// Milliseconds since the system clock's epoch, moved by the given amount; kHourMs gives the moment
// one hour ahead.
long long millis_from_now(long long millis) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + millis;
}

// Five cron fields, or "every <n>m|h".
bool valid_schedule(const std::string& schedule) {
  // Checks the shape only: five fields of digits and * , / - with one space between them. "0 10 *
  // * 1" matches, but four fields or a day name such as MON do not.
  static const std::regex cron(R"(^[0-9*,/-]+( [0-9*,/-]+){4}$)");
  // The count runs from 1 to 9999 without a leading zero, so "every 90m" matches and "every 0m"
  // does not.
  static const std::regex every(R"(^every [1-9][0-9]{0,3}[mh]$)");
  return std::regex_match(schedule, cron) || std::regex_match(schedule, every);
}

bool valid_zone(const std::string& tz) {
  // Also a check of shape, not a lookup: a letter first, then at most 63 more characters, as in
  // "Europe/Berlin".
  static const std::regex zone(R"(^[A-Za-z][A-Za-z0-9_+/-]{0,63}$)");
  return std::regex_match(tz, zone);
}

void check_schedule(const json& params) {
  const auto schedule = string_param(params, "schedule");
  if (!valid_schedule(schedule)) fail(-32000, "Invalid schedule: " + schedule);
  const auto tz = optional_string_param(params, "tz");
  // A missing or empty zone passes, and add stores either one as an empty string.
  if (tz && !tz->empty() && !valid_zone(*tz)) fail(-32000, "Unknown time zone: " + *tz);
}

std::string checked_name(const json& params) {
  const auto name = string_param(params, "name");
  // The limit counts bytes, so a name with multibyte characters reaches it before 60 characters.
  if (name.empty() || name.size() > kMaxNameLength) refuse_params();
  return name;
}

// Returns a reference into the job list, so a caller must not use it after adding or removing
// jobs. An unknown id is refused before the owner is looked at.
json& job_of(const LegacyCall& call, bool check_owner = true) {
  const auto id = string_param(call.params, "id");
  auto& jobs = call.engine.state.automation_jobs;
  const auto found = std::find_if(jobs.begin(), jobs.end(), [&](const json& job) { return job.value("id", "") == id; });
  if (found == jobs.end()) fail(kInvalidParams, "Unknown job " + id);
  // A caller naming no owner may change only jobs that have none.
  const auto owner = optional_string_param(call.params, "ownerBotId").value_or("");
  // A missing owner counts as "" on both sides. A call without ownerBotId therefore matches an
  // unowned job but not one of "global:mira".
  if (check_owner && found->value("ownerBotId", "") != owner) fail(-32000, "This schedule belongs to another owner.");
  return *found;
}

json validate(const LegacyCall& call) {
  // Checking an edited schedule changes nothing, whoever asks.
  if (call.params.contains("id")) job_of(call, false);
  check_schedule(call.params);
  return {{"ok", true}, {"nextRunAt", millis_from_now(kHourMs)}};
}

json add(const LegacyCall& call) {
  const auto& params = call.params;
  check_schedule(params);
  auto& state = call.engine.state;
  const auto session_id = optional_string_param(params, "sessionId");
  const LegacySession* session = session_id ? state.session(*session_id) : nullptr;
  // Only a session id that was given and not found is an error; without one the job simply has no
  // session.
  if (session_id && !session) fail(kInvalidParams, "Unknown session");
  const auto task = string_param(params, "task");
  if (task.empty()) refuse_params();
  // The record is complete before it joins the list, so a refused name leaves the list as it was.
  // The folder comes from the session if there is one, then from cwd, then from the engine.
  json job = {{"id", "job-" + std::to_string(state.automation_jobs.size() + 1)},
              {"name", checked_name(params)},
              {"schedule", string_param(params, "schedule")},
              {"task", task},
              {"tz", optional_string_param(params, "tz").value_or("")},
              {"mode", optional_string_param(params, "mode").value_or("print")},
              {"cwd", session ? session->cwd : optional_string_param(params, "cwd").value_or(state.cwd)},
              {"enabled", true},
              {"nextRunAt", millis_from_now(kHourMs)},
              {"createdAt", iso_time_from_now()}};
  // The key is left out for an unowned job, which job_of reads as an empty owner.
  if (const auto owner = optional_string_param(params, "ownerBotId")) job["ownerBotId"] = *owner;
  state.automation_jobs.push_back(job);
  return {{"job", job}};
}

json update(const LegacyCall& call) {
  json& job = job_of(call);
  check_schedule(call.params);
  job["name"] = checked_name(call.params);
  job["schedule"] = string_param(call.params, "schedule");
  job["task"] = string_param(call.params, "task");
  // Unlike in add, a missing tz or cwd keeps the stored value; an empty tz clears the zone.
  if (const auto tz = optional_string_param(call.params, "tz")) job["tz"] = *tz;
  if (const auto cwd = optional_string_param(call.params, "cwd")) job["cwd"] = *cwd;
  return {{"job", job}};
}

json toggle(const LegacyCall& call) {
  json& job = job_of(call);
  job["enabled"] = bool_param(call.params, "enabled");
  return {{"job", job}};
}

json remove(const LegacyCall& call) {
  // The id is copied because remove_if shifts the elements that the returned reference points
  // into.
  const auto id = job_of(call).value("id", "");
  auto& jobs = call.engine.state.automation_jobs;
  jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const json& job) { return job.value("id", "") == id; }),
             jobs.end());
  return {{"ok", true}};
}

}  // namespace

void add_colleague_jobs(LegacyState& state) {
  auto job = [&](const char* id, const char* name, const char* schedule, const char* task, const char* tz,
                 const char* owner, bool enabled) {
    state.automation_jobs.push_back({{"id", id},
                                     {"name", name},
                                     {"schedule", schedule},
                                     {"task", task},
                                     {"tz", tz},
                                     {"mode", "print"},
                                     {"cwd", state.cwd},
                                     {"enabled", enabled},
                                     {"nextRunAt", enabled ? json(millis_from_now(5 * kHourMs)) : json()},
                                     {"ownerBotId", owner}});
  };
  // Two jobs share one owner and the third has another. The paused one also has no time zone, so
  // the sample covers both empty values.
  job("mira-review", "Design review", "0 10 * * 1", "Review last week's screens.", "Asia/Taipei", "global:mira", true);
  job("mira-tokens", "Token audit", "30 16 * * 5", "Check the design tokens for drift.", "", "global:mira", false);
  job("otto-digest", "Support digest", "0 9 * * *", "Summarise new support tickets.", "Europe/Berlin", "global:otto",
      true);
}

void add_automation_change_methods(LegacyMethodTable& table) {
  table["automation.validate"] = validate;
  table["automation.add"] = add;
  table["automation.update"] = update;
  table["automation.toggle"] = toggle;
  table["automation.delete"] = remove;
}

}  // namespace tavo::fake_engine
