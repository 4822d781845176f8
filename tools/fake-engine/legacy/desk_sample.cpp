/*
 * Fills a board with fixed tasks whose times are counted from now_ms, and builds the actor, agents
 * and circles that go with them. seed_desk turns each table row into a DeskItem with its trail,
 * sources, diffs and comments, then appends the plain extra tasks. Sessions, fences and record ids
 * come from the board's counters, so later numbers drawn from them continue where the sample
 * stopped. It sets the seeded flag but does not test it: a second call would append the same task
 * ids again, so the caller has to check first.
 */
#include "legacy/desk_sample.hpp"

#include <string>

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Times are in milliseconds. The long long type also widens the int minutes and hours multiplied
// by it.
constexpr long long kMinute = 60'000;
constexpr long long kHour = 60 * kMinute;

struct SampleTask {
  const char* title;
  const char* kind;
  const char* state;
  const char* risk;
  const char* priority;
  const char* severity;
  const char* created_by;
  // When empty, the record gets no claimedBy key and its trail no "claimed" event.
  const char* claimed_by;  // empty: nobody
  // Claim lease from now, in minutes; 0 leaves the task without a session.
  int claim_minutes;
  // Gives both the sourceCount on the record and the number of source entries built for it, so the
  // two agree.
  int sources;
};

// The colleague's claim holds for hours; the user's own claim on the last
// one has lapsed, so it waits to be reclaimed.
const SampleTask kSample[] = {
    {"Refresh the onboarding checklist", "dispatch", "open", "low", "normal", "minor", "actor-lin", "", 0, 0},
    {"Rotate the billing export credentials", "dispatch", "open", "high", "urgent", "major", "actor-lin", "", 0, 0},
    {"Invoice PDF misses the tax line", "feedback", "open", "low", "high", "critical", "actor-sam", "", 0, 2},
    {"Migrate the status page", "dispatch", "claimed", "low", "normal", "minor", "actor-lin", "actor-lin", 240, 0},
    {"Search ignores accented names", "feedback", "blocked", "low", "high", "major", "actor-avery", "actor-avery", 0,
     1},
    {"Confirm the retention policy wording", "dispatch", "waiting_user", "low", "low", "cosmetic", "actor-avery",
     "actor-avery", 0, 0},
    {"Export totals differ by one cent", "feedback", "waiting_release", "low", "normal", "major", "actor-sam",
     "actor-avery", 0, 1},
    {"Dark mode loses the focus ring", "feedback", "waiting_verification", "low", "normal", "minor", "actor-sam",
     "actor-avery", 0, 3},
    {"Calendar sync drops recurring events", "feedback", "review", "low", "high", "major", "actor-sam", "actor-avery",
     0, 1},
    {"Archive the 2025 audit folders", "dispatch", "done", "low", "low", "minor", "actor-avery", "actor-lin", 0, 0},
    {"Typo in the welcome e-mail", "feedback", "cancelled", "low", "low", "cosmetic", "actor-sam", "", 0, 1},
    {"Draft the quarterly access review", "dispatch", "claimed", "low", "normal", "minor", "actor-avery", "actor-avery",
     -5, 0},
};

// The caller supplies the number because events, sources and comments all draw from the one
// next_record counter.
json event(long long id, const char* action, const char* actor, const std::string& detail, long long at) {
  return {{"id", "ev-" + std::to_string(id)}, {"action", action}, {"actor", actor}, {"detail", detail}, {"at", at}};
}

}  // namespace

// The id is the one used in the sample rows, which is what makes this actor the creator or claimer
// of some of them under refuse_move.
json desk_actor(const DeskScenario& scenario) {
  return {{"id", kDeskActorId}, {"name", "Avery Chen"}, {"client", "Tavo Desktop"}, {"role", scenario.role}};
}

json desk_agents() {
  return json::array({{{"id", "agent-atlas"}, {"name", "Atlas"}, {"revoked", false}},
                      {{"id", "agent-beacon"}, {"name", "Beacon"}, {"revoked", false}},
                      {{"id", "agent-cinder"}, {"name", "Cinder"}, {"revoked", true}}});
}

json desk_circles() {
  return json::array(
      {{{"id", "circle-support"}, {"name", "Support"}}, {{"id", "circle-platform"}, {"name", "Platform"}}});
}

void seed_desk(DeskBoard& board, const DeskScenario& scenario, long long now_ms) {
  board.seeded = true;
  long long number = 101;
  for (const auto& sample : kSample) {
    const std::string id = "T-" + std::to_string(number++);
    // The number has already moved on here: T-101 computes with 102 and is 12 hours old, T-112
    // with 113 and is 23 hours old. That age keeps the update at 30 minutes and the comment at 2
    // hours after creation in the past.
    const long long created = now_ms - (number - 90) * kHour;
    json task = {{"id", id},
                 {"title", sample.title},
                 {"excerpt", std::string(sample.title) + "."},
                 {"body", std::string("Context: ") + sample.title + ".\nAcceptance: verified by the requester."},
                 {"kind", sample.kind},
                 {"state", sample.state},
                 {"risk", sample.risk},
                 {"priority", sample.priority},
                 {"severity", sample.severity},
                 {"createdBy", sample.created_by},
                 {"sourceCount", sample.sources},
                 {"occurrenceCount", sample.sources > 0 ? sample.sources + 1 : 1},
                 {"slaDueAt", now_ms + 2 * 24 * kHour},
                 {"updatedAt", created + 30 * kMinute}};
    if (*sample.claimed_by) task["claimedBy"] = sample.claimed_by;
    // Any value but 0 opens a session, negative ones included. On a fresh board the 240 row gets
    // session-1 and fence 40 and runs out in four hours; the -5 row gets session-2 and fence 41
    // and is already expired for desk_claim_expired.
    if (sample.claim_minutes != 0) {
      task["claimedSessionId"] = "session-" + std::to_string(board.next_session++);
      task["claimExpiresAt"] = now_ms + sample.claim_minutes * kMinute;
      task["claimFence"] = board.next_fence++;
    }
    if (std::string(sample.state) == "waiting_verification") {
      task["releaseVersion"] = "2.4.1";
      task["verificationSteps"] = "Open settings, switch to dark mode, tab through the form.";
    }
    // The item takes a copy, so fields set on task after this point would not reach the board.
    DeskItem item{task};
    item.events.push_back(event(board.next_record++, "created", sample.created_by, "", created));
    if (*sample.claimed_by)
      item.events.push_back(event(board.next_record++, "claimed", sample.claimed_by, "", created + kMinute));
    // The first source is an e-mail and the rest are chats. The customer number restarts with each
    // task, while the src number runs on across the board.
    for (int i = 0; i < sample.sources; ++i) {
      item.sources.push_back({{"id", "src-" + std::to_string(board.next_record++)},
                              {"sourceKind", i == 0 ? "email" : "chat"},
                              {"reporterRef", "customer-" + std::to_string(i + 1)}});
    }
    // The fixed id diff-1 stays unique because a single row is in review; a second such row would
    // repeat it.
    if (std::string(sample.state) == "review") {
      item.diffs.push_back(
          {{"id", "diff-1"}, {"worktreeLabel", "calendar-fix"}, {"headRef", "a1b2c3d"}, {"state", "ready"}});
      item.comments.push_back({{"id", "cm-" + std::to_string(board.next_record++)},
                               {"actor", "actor-lin"},
                               {"body", "The patch is ready for a second look."},
                               {"at", created + 2 * kHour}});
    }
    board.items.push_back(std::move(item));
  }
  // Ids start at T-1000, clear of the sample's T-101 to T-112. Every third task is feedback, but
  // with sourceCount 0, so the verification rule in refuse_move does not hold it back. Each is a
  // minute older than the one before, which gives a list sorted by update a definite order.
  for (int i = 0; i < scenario.extra_tasks; ++i) {
    const std::string id = "T-" + std::to_string(1000 + i);
    json task = {{"id", id},
                 {"title", "Routine check " + std::to_string(i + 1)},
                 {"excerpt", "A routine check of the shared workspace."},
                 {"body", ""},
                 {"kind", i % 3 == 0 ? "feedback" : "dispatch"},
                 {"state", "open"},
                 {"risk", "low"},
                 {"priority", "normal"},
                 {"severity", "minor"},
                 {"createdBy", "actor-lin"},
                 {"sourceCount", 0},
                 {"occurrenceCount", 1},
                 {"updatedAt", now_ms - i * kMinute}};
    board.items.push_back(DeskItem{task});
  }
}

}  // namespace tavo::fake_engine
