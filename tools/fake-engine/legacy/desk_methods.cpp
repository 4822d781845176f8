// The organization desk: its connections, a bounded board snapshot and the
// task workflow. Every change answers the task's details and refuses what
// the workflow or the claim rules forbid, with a message.
#include <algorithm>
#include <chrono>

#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/desk_rules.hpp"
#include "legacy/desk_sample.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr const char* kUnboundProfileId = "harbor";
// Bounds of one snapshot answer: tasks first, then events over the whole board.
constexpr std::size_t kSnapshotLimit = 1000;
constexpr std::size_t kSnapshotEvents = 50;
// Used when the desk or workflow rules say no; malformed or unknown input fails with
// kInvalidParams instead.
constexpr int kRefused = -32010;

long long now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Both are needed: the scenario must offer a desk and the organization must be connected at the
// moment of the call.
bool has_desk(const LegacyEngine& engine) {
  return engine.scenario.desk.enabled && engine.state.organization_connected;
}

// The board of the one configured organization, seeded on first use.
DeskBoard& board_for(const LegacyCall& call, const std::string& profile_id) {
  auto& engine = call.engine;
  if (!has_desk(engine)) fail(kInvalidParams, "Unknown organization");
  // The unbound organization is a known one, so it gets a refusal with a readable reason instead
  // of "Unknown organization".
  if (profile_id == kUnboundProfileId && engine.scenario.desk.unbound) {
    fail(kRefused, "This organization has not provided a Desk.");
  }
  if (profile_id != kOrganizationProfileId) fail(kInvalidParams, "Unknown organization");
  auto& board = engine.state.desk;
  // Seeding happens once, with the time of the first request that needs the board. Later calls see
  // the changes made since.
  if (!board.seeded) seed_desk(board, engine.scenario.desk, now_ms());
  return board;
}

// Returns a reference into the board, so edits made through it are the stored ones. Don't hold it
// across an insertion like the one in create_task.
DeskItem& item_for(DeskBoard& board, const std::string& task_id) {
  const auto it = std::find_if(board.items.begin(), board.items.end(),
                               [&](const DeskItem& item) { return item.task.value("id", "") == task_id; });
  if (it == board.items.end()) fail(kInvalidParams, "Unknown task");
  return *it;
}

json details(const std::string& profile_id, const DeskItem& item) {
  return {{"profileId", profile_id},   {"task", item.task},       {"events", item.events},
          {"comments", item.comments}, {"sources", item.sources}, {"diffs", item.diffs}};
}

// A text member of at most `limit` characters; absent reads as empty.
std::string bounded_text(const json& params, const char* name, std::size_t limit) {
  // The limit is compared with size(), which counts bytes: a character that takes three bytes in
  // UTF-8 uses up three. It applies before any trimming, so surrounding blanks count too.
  const std::string value = optional_string_param(params, name).value_or("");
  if (value.size() > limit) fail(kInvalidParams, std::string(name) + " is too long");
  return value;
}

// The parameter is required here, unlike in bounded_text, and must match an option exactly,
// including case.
std::string one_of(const json& params, const char* name, std::initializer_list<const char*> allowed) {
  const std::string value = string_param(params, name);
  for (const char* option : allowed) {
    if (value == option) return value;
  }
  fail(kInvalidParams, std::string("Unknown ") + name);
}

// Absent and null both mean that no fence was given. Another type is refused, and so is a number
// written as 3.0, since it does not parse as an integer.
std::optional<long long> fence_param(const json& params) {
  const auto it = params.find("claimFence");
  if (it == params.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer()) refuse_params();
  return it->get<long long>();
}

// Text of blanks only returns early, because substr would throw on a start of npos. For "  a b "
// the first kept index is 2 and the last is 4, so three characters remain: "a b".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Adds to the task's history and moves "updatedAt" to the same moment, so the two agree. The
// counter is shared with comments: after "ev-7" the next comment is "cm-8".
void record(DeskBoard& board, DeskItem& item, const char* action, const std::string& detail, long long at) {
  item.events.push_back({{"id", "ev-" + std::to_string(board.next_record++)},
                         {"action", action},
                         {"actor", kDeskActorId},
                         {"detail", detail},
                         {"at", at}});
  item.task["updatedAt"] = at;
}

json connections(const LegacyCall& call) {
  const auto& engine = call.engine;
  json list = json::array();
  if (has_desk(engine)) {
    list.push_back({{"profileId", kOrganizationProfileId},
                    {"bindingRevision", "binding-3"},
                    {"configured", true},
                    {"needsRebind", false},
                    {"host", "desk.northwind.example"},
                    {"agentId", "agent-atlas"}});
    // The second organization is listed without a host or agent, flagged as needing a rebind.
    // board_for refuses its id under the same scenario setting.
    if (engine.scenario.desk.unbound) {
      list.push_back({{"profileId", kUnboundProfileId}, {"configured", false}, {"needsRebind", true}});
    }
  }
  return {{"connections", list}, {"legacyUnbound", has_desk(engine) && engine.scenario.desk.legacy_unbound}};
}

json snapshot(const LegacyCall& call) {
  const std::string profile_id = string_param(call.params, "profileId");
  const auto state = optional_string_param(call.params, "state");
  if (state && !is_desk_state(*state)) fail(kInvalidParams, "Unknown state");
  const auto& board = board_for(call, profile_id);
  json tasks = json::array();
  json events = json::array();
  // The scenario can force the truncated flag even when everything fits.
  bool bounded = call.engine.scenario.desk.truncated;
  for (const auto& item : board.items) {
    // Events are collected before the state filter, so the feed covers the whole board whichever
    // state was asked for.
    for (const auto& entry : item.events) events.push_back(entry);
    if (state && item.task.value("state", "") != *state) continue;
    // The test runs before the push, so exactly 1000 matching tasks are not truncated and the
    // 1001st sets the flag. The loop goes on instead of breaking off, since the remaining items
    // still have events to add.
    if (tasks.size() == kSnapshotLimit) {
      bounded = true;
      continue;
    }
    tasks.push_back(item.task);
  }
  // Sorting newest first must come before the cut, or the 50 events kept would be the first ones
  // on the board and not the latest. Events with the same time come in no fixed order.
  std::sort(events.begin(), events.end(), [](const json& a, const json& b) { return a["at"] > b["at"]; });
  if (events.size() > kSnapshotEvents) events.erase(events.begin() + kSnapshotEvents, events.end());
  return {{"profileId", profile_id}, {"fetchedAt", now_ms()},
          {"truncated", bounded},    {"me", desk_actor(call.engine.scenario.desk)},
          {"tasks", tasks},          {"agents", desk_agents()},
          {"events", events},        {"circles", desk_circles()}};
}

json get_task(const LegacyCall& call) {
  const std::string profile_id = string_param(call.params, "profileId");
  auto& board = board_for(call, profile_id);
  return details(profile_id, item_for(board, string_param(call.params, "taskId")));
}

json create_task(const LegacyCall& call) {
  const std::string profile_id = string_param(call.params, "profileId");
  auto& board = board_for(call, profile_id);
  const std::string kind = one_of(call.params, "kind", {"feedback", "dispatch"});
  // Trimmed before the check below, so a title of blanks counts as missing.
  const std::string title = trimmed(bounded_text(call.params, "title", 200));
  if (title.empty()) fail(kInvalidParams, "A title is required.");
  const std::string body = bounded_text(call.params, "body", 20'000);
  const long long now = now_ms();
  // The number is taken before risk, priority and severity are checked, as braced initializers run
  // left to right. A call refused for one of them therefore leaves a gap in the ids.
  DeskItem item{{{"id", "T-" + std::to_string(board.next_task++)},
                 {"title", title},
                 {"excerpt", body.substr(0, 160)},
                 {"body", body},
                 {"kind", kind},
                 {"state", "open"},
                 {"risk", one_of(call.params, "risk", {"low", "high"})},
                 {"priority", one_of(call.params, "priority", {"urgent", "high", "normal", "low"})},
                 {"severity", one_of(call.params, "severity", {"critical", "major", "minor", "cosmetic"})},
                 {"createdBy", kDeskActorId},
                 {"sourceCount", 0},
                 {"occurrenceCount", 1},
                 {"updatedAt", now}}};
  record(board, item, "created", "", now);
  // New tasks go to the front of the board. The local item is moved from here, so the answer reads
  // the stored copy.
  board.items.insert(board.items.begin(), std::move(item));
  return details(profile_id, board.items.front());
}

json claim_task(const LegacyCall& call) {
  const std::string profile_id = string_param(call.params, "profileId");
  auto& board = board_for(call, profile_id);
  auto& item = item_for(board, string_param(call.params, "taskId"));
  const long long now = now_ms();
  // Checked before the first write, so a refused claim leaves the task as it was.
  if (const auto refusal = refuse_claim(item.task, now)) fail(kRefused, *refusal);
  item.task["state"] = "claimed";
  item.task["claimedBy"] = kDeskActorId;
  item.task["claimedSessionId"] = "session-" + std::to_string(board.next_session++);
  // The lease is given in seconds and the clock in milliseconds: 900 seconds add 900,000. The LL
  // keeps the product out of int range trouble.
  item.task["claimExpiresAt"] = now + call.engine.scenario.desk.claim_lease_seconds * 1000LL;
  // Each claim takes the next number, so a fence remembered from an earlier claim no longer equals
  // the stored one. Moves hand the caller's fence to refuse_move.
  item.task["claimFence"] = board.next_fence++;
  record(board, item, "claimed", "", now);
  return details(profile_id, item);
}

json ack_task(const LegacyCall& call) {
  const std::string profile_id = string_param(call.params, "profileId");
  auto& board = board_for(call, profile_id);
  auto& item = item_for(board, string_param(call.params, "taskId"));
  if (const auto refusal = refuse_ack(item.task, desk_actor(call.engine.scenario.desk))) fail(kRefused, *refusal);
  // An approval only notes who gave it; the task's state stays the same.
  item.task["ackedBy"] = kDeskActorId;
  record(board, item, "approved", "", now_ms());
  return details(profile_id, item);
}

// Moves the task once the rules allow it; leaving the claim behind when it
// goes back to open.
json move_task(const LegacyCall& call, DeskMove move, const char* action) {
  const std::string profile_id = string_param(call.params, "profileId");
  auto& board = board_for(call, profile_id);
  auto& item = item_for(board, string_param(call.params, "taskId"));
  const long long now = now_ms();
  // All rules are checked before the first change, so a refused move leaves neither a new state
  // nor an event.
  if (const auto refusal = refuse_move(item.task, desk_actor(call.engine.scenario.desk), move, now)) {
    fail(kRefused, *refusal);
  }
  // Must be read before the state is overwritten, as the event text below names both.
  const std::string from = item.task.value("state", "");
  item.task["state"] = move.target;
  // Blank values leave the stored ones alone, so a move without a version or steps does not wipe
  // those given earlier.
  if (!trimmed(move.release_version).empty()) item.task["releaseVersion"] = trimmed(move.release_version);
  if (!trimmed(move.verification_steps).empty()) item.task["verificationSteps"] = trimmed(move.verification_steps);
  if (move.target == "open") {
    // All four claim fields go together, so an open task keeps no trace of its claimer or lease.
    // "ackedBy" is not among them and survives.
    for (const char* key : {"claimedBy", "claimedSessionId", "claimExpiresAt", "claimFence"}) item.task.erase(key);
  }
  const std::string note = trimmed(move.note);
  // Reads like "claimed → open: wrong team", or just "claimed → open" without a note.
  record(board, item, action, from + " → " + move.target + (note.empty() ? "" : ": " + note), now);
  return details(profile_id, item);
}

// Fills in only these three fields; the target and note set by the caller pass through unchanged.
DeskMove release_fields(const json& params, DeskMove move) {
  move.release_version = bounded_text(params, "releaseVersion", 64);
  move.verification_steps = bounded_text(params, "verificationSteps", 4000);
  move.claim_fence = fence_param(params);
  return move;
}

json transition_task(const LegacyCall& call) {
  DeskMove move;
  // The requested state is not checked here but goes to refuse_move as it stands.
  move.target = string_param(call.params, "state");
  move.note = bounded_text(call.params, "note", 2000);
  return move_task(call, release_fields(call.params, move), "transition");
}

json complete_task(const LegacyCall& call) {
  DeskMove move;
  move.target = "done";
  move.note = bounded_text(call.params, "detail", 2000);
  const auto& task =
      item_for(board_for(call, string_param(call.params, "profileId")), string_param(call.params, "taskId")).task;
  // A stricter check than the shared move makes on its own behalf here: the claimer must be this
  // actor. An unclaimed task reads as an empty claimer and is refused too. move_task then looks
  // the task up again.
  if (task.value("claimedBy", "") != kDeskActorId) fail(kRefused, "Only the claimer can complete this task.");
  return move_task(call, release_fields(call.params, move), "completed");
}

json cancel_task(const LegacyCall& call) {
  DeskMove move;
  move.target = "cancelled";
  move.note = bounded_text(call.params, "detail", 2000);
  // Only the fence is read, so version and steps stay empty and move_task keeps whatever the task
  // already has.
  move.claim_fence = fence_param(call.params);
  return move_task(call, move, "cancelled");
}

json comment_task(const LegacyCall& call) {
  const std::string profile_id = string_param(call.params, "profileId");
  auto& board = board_for(call, profile_id);
  auto& item = item_for(board, string_param(call.params, "taskId"));
  const std::string body = trimmed(bounded_text(call.params, "body", 4000));
  if (body.empty()) fail(kInvalidParams, "A comment needs text.");
  const long long now = now_ms();
  item.comments.push_back(
      {{"id", "cm-" + std::to_string(board.next_record++)}, {"actor", kDeskActorId}, {"body", body}, {"at", now}});
  // Comments add no event, so the time that record() would set is set here.
  item.task["updatedAt"] = now;
  return details(profile_id, item);
}

}  // namespace

void add_desk_organizations(const LegacyEngine& engine, json& connections) {
  // The same conditions under which the desk's own connection list shows this organization, so the
  // two lists agree on its id.
  if (!has_desk(engine) || !engine.scenario.desk.unbound) return;
  connections.push_back({{"id", kUnboundProfileId},
                         {"label", "Harbor Logistics"},
                         {"gatewayUrl", "https://gateway.harbor.example"},
                         {"enrolledAt", "2026-02-11T08:30:00Z"},
                         {"accessState", "valid"},
                         {"active", false},
                         {"tenantId", "harbor"}});
}

void add_desk_methods(LegacyMethodTable& table) {
  table["desk.connections.list"] = connections;
  table["desk.snapshot"] = snapshot;
  table["desk.task.get"] = get_task;
  table["desk.task.create"] = create_task;
  table["desk.task.claim"] = claim_task;
  table["desk.task.ack"] = ack_task;
  table["desk.task.transition"] = transition_task;
  table["desk.task.complete"] = complete_task;
  table["desk.task.cancel"] = cancel_task;
  table["desk.task.comment"] = comment_task;
}

}  // namespace tavo::fake_engine
