/*
 * Judges changes to a task from its JSON record, the acting user and a given time, without
 * altering any of them. The refuse functions run their checks in order and answer with the first
 * that fails, so the order decides which message a caller sees. A move is first held against the
 * table in desk_targets, then against the claim, the actor's rights and the fields its target asks
 * for. Claims and moves share desk_claim_expired, so a lapsed claim opens a task to a new claim
 * and blocks moves at the same moment.
 */
#include "legacy/desk_rules.hpp"

#include <algorithm>
#include <map>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// A missing key, a null and a non-string all read as empty, so the rules treat them like an empty
// field.
std::string text(const json& task, const char* key) {
  const auto it = task.find(key);
  return it != task.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool has_session(const json& task) { return !text(task, "claimedSessionId").empty(); }

bool approved(const json& task) { return text(task, "risk") != "high" || !text(task, "ackedBy").empty(); }

bool blank(const std::string& value) { return value.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

bool is_desk_state(const std::string& state) {
  static const std::vector<std::string> states = {
      "open",   "claimed", "blocked",  "waiting_user", "waiting_release", "waiting_verification",
      "review", "done",    "cancelled"};
  return std::find(states.begin(), states.end(), state) != states.end();
}

// An unknown state gets the empty list, so refuse_move turns down every move out of it. Both
// results are static, which keeps the returned reference valid.
const std::vector<std::string>& desk_targets(const std::string& from) {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"open", {"cancelled"}},
      {"claimed",
       {"blocked", "waiting_user", "waiting_release", "waiting_verification", "review", "done", "cancelled"}},
      {"blocked", {"claimed", "cancelled"}},
      {"waiting_user", {"claimed", "cancelled"}},
      {"waiting_release", {"claimed", "waiting_verification", "cancelled"}},
      {"waiting_verification", {"claimed", "done", "cancelled"}},
      {"review", {"claimed", "done", "cancelled"}},
      {"done", {"open"}},
      {"cancelled", {"open"}},
  };
  static const std::vector<std::string> none;
  const auto it = table.find(from);
  return it == table.end() ? none : it->second;
}

// The bound is inclusive: a lease ending exactly at now_ms has expired. A session without
// claimExpiresAt counts as 0 and so as expired, while a claimed task without a session does not
// expire.
bool desk_claim_expired(const json& task, long long now_ms) {
  return text(task, "state") == "claimed" && has_session(task) && task.value("claimExpiresAt", 0LL) <= now_ms;
}

std::optional<std::string> refuse_claim(const json& task, long long now_ms) {
  if (text(task, "state") != "open" && !desk_claim_expired(task, now_ms)) return "The task is not open for a claim.";
  if (!approved(task)) return "An organization owner must approve this high-risk task before it can be claimed.";
  return std::nullopt;
}

std::optional<std::string> refuse_ack(const json& task, const json& actor) {
  if (text(actor, "role") != "owner") return "Only an organization owner can approve high-risk work.";
  if (text(task, "risk") != "high") return "Only high-risk work needs an approval.";
  if (!text(task, "ackedBy").empty()) return "This task is already approved.";
  return std::nullopt;
}

std::optional<std::string> refuse_move(const json& task, const json& actor, const DeskMove& move, long long now_ms) {
  const std::string state = text(task, "state");
  const std::string me = text(actor, "id");
  const bool owner = text(actor, "role") == "owner";
  // Without the test for an empty id, an actor with no id would match an unclaimed task, whose
  // claimedBy also reads as empty.
  const bool claimer = !me.empty() && text(task, "claimedBy") == me;
  const auto& targets = desk_targets(state);
  if (std::find(targets.begin(), targets.end(), move.target) == targets.end()) {
    return "A task cannot move from " + state + " to " + move.target + ".";
  }
  if (desk_claim_expired(task, now_ms)) return "The claim expired. Reclaim the task before moving it.";
  if (!owner && !claimer && text(task, "createdBy") != me)
    return "Only an owner, the creator or the claimer can move this task.";
  // An owner may move a task that another actor's session holds, but the check under "done" still
  // keeps the owner from finishing it.
  const bool other_session = has_session(task) && !claimer;
  if (other_session && !owner) return "Another Agent session holds this task.";
  if ((state == "done" || state == "cancelled") && !owner)
    return "Only an organization owner can reopen finished work.";
  if (move.target == "done") {
    if (other_session) return "Another Agent session holds this task.";
    if (!approved(task)) return "High-risk work needs an owner's approval before it is done.";
    // Feedback with sourceCount 2 is refused from review, though the table allows that step; it
    // has to pass through waiting_verification. With sourceCount 0 it may go straight to done.
    if (text(task, "kind") == "feedback" && task.value("sourceCount", 0) > 0 && state != "waiting_verification") {
      return "Reported problems are verified before they are done.";
    }
  }
  const bool note_required = move.target == "blocked" || move.target == "waiting_user" || move.target == "cancelled";
  if (note_required && blank(move.note)) return "A note is required for this change.";
  if (move.target == "waiting_verification" && (blank(move.release_version) || blank(move.verification_steps))) {
    return "A release version and verification steps are required.";
  }
  // The fence ties the move to the claim the caller read. With claimFence 40 on the task, a move
  // carrying 39 is refused, and so is one carrying none, because an empty optional is unequal to
  // any number.
  if (has_session(task) && claimer && move.claim_fence != task.value("claimFence", -1LL)) {
    return "The claim changed meanwhile. Read the task again.";
  }
  return std::nullopt;
}

}  // namespace tavo::fake_engine
