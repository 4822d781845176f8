// The reviewed learning ledger: records of every status, scope and kind with
// their evidence; reviews name the revision they saw, and a stale one is
// refused as another reviewer's.
#include "base/iso_time.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/settings_pages.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Builds the items oldest first: for a count of 3 the offsets are -10800, -7200 and -3600, so the
// last one is the most recent. A count of 0 gives an empty array.
json evidence(int count) {
  json items = json::array();
  for (int i = 1; i <= count; ++i) {
    items.push_back({{"id", "ev-" + std::to_string(i)},
                     {"summary", "Observation " + std::to_string(i)},
                     {"source", "task"},
                     {"observedAt", iso_time_from_now(-3600LL * (count - i + 1))}});
  }
  return items;
}

// The counts follow from the evidence so that they agree with it: 5 pieces give 5 distinct tasks
// and 7 occurrences. The pattern key joins kind and id, as in "workflow.l-release".
json learning(const char* id, const char* status, const char* scope, const char* kind, long long revision,
              const char* summary, const char* stability, int evidence_count) {
  return {{"id", id},
          {"status", status},
          {"scope", scope},
          {"kind", kind},
          {"revision", revision},
          {"updatedAt", iso_time_from_now(-600)},
          {"patternKey", std::string(kind) + "." + id},
          {"summary", summary},
          {"rationale", "Seen across separate tasks."},
          {"stability", stability},
          {"occurrenceCount", evidence_count + 2},
          {"distinctTaskCount", evidence_count},
          {"evidence", evidence(evidence_count)}};
}

std::vector<json>& ledger(LegacyEngine& engine) {
  auto& pages = pages_of(engine);
  // Examples are put in only while the list is empty and the version is still 0. Later calls
  // return the same list, so reviews and submissions last as long as the engine's pages.
  if (pages.learnings.empty() && pages.learning_version == 0) {
    pages.learnings = {
        learning("l-invoice", "pending", "personal", "business_rule", 7, "Invoices above 5,000 need a second approver",
                 "stable", 5),
        learning("l-tone", "approved", "personal", "user_preference", 3, "Replies to suppliers stay formal", "stable",
                 2),
        learning("l-release", "pending", "project", "workflow", 2, "Release notes are drafted before tagging",
                 "tentative", 1),
        learning("l-units", "rejected", "project", "correction", 4, "Prices are quoted without tax", "tentative", 1),
        learning("l-retry", "revoked", "personal", "failure_pattern", 5, "Upload retries double-post receipts",
                 "stable", 3),
        learning("l-owner", "pending", "organization", "action_ownership", 123, "Refunds are owned by the finance desk",
                 "stable", 4),
        learning("l-draft", "submitted", "personal", "workflow", 1, "Drafts wait for a morning review", "tentative", 1),
    };
  }
  return pages.learnings;
}

// The pointer is never null, because an unknown id leaves through `fail`; callers may use it
// without a check. It points into the ledger, so changes made through it are kept.
json* find(LegacyEngine& engine, const std::string& id) {
  for (auto& record : ledger(engine)) {
    if (record["id"] == id) return &record;
  }
  fail(-32010, "unknown learning record " + id);
}

json list(const LegacyCall& call) {
  // The directory is read but not used further: the ledger is the same for every working
  // directory.
  optional_string_param(call.params, "cwd");
  const auto limit = integer_param(call.params, "limit");
  const auto& records = ledger(call.engine);
  json shown = json::array();
  int approved = 0, stable = 0, pending = 0;
  for (const auto& record : records) {
    // The limit caps the records shown, not the counts. With the seven examples untouched and a
    // limit of 2, the answer has 2 records but a total of 7, with 1 approved, 4 stable and 3
    // pending.
    if (static_cast<long long>(shown.size()) < limit) shown.push_back(record);
    approved += record["status"] == "approved";
    stable += record["stability"] == "stable";
    pending += record["status"] == "pending";
  }
  const bool organization = call.engine.state.organization_connected;
  // All three organization flags follow the single connection state, so they turn on and off
  // together.
  return {
      {"learnings", shown},
      {"summary", {{"total", records.size()}, {"approved", approved}, {"stable", stable}, {"pending", pending}}},
      {"organization", {{"active", organization}, {"syncAvailable", organization}, {"submitAvailable", organization}}}};
}

json review(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  const auto decision = string_param(call.params, "decision");
  const auto expected = integer_param(call.params, "expectedRevision");
  json& record = *find(call.engine, string_param(call.params, "id"));
  // The revision is compared before the decision. If two reviewers both saw revision 7, the first
  // raises it to 8 and the second is refused, even if both decided the same.
  if (record["revision"] != expected) fail(-32009, "learning record changed; refresh and review again");
  // Kept as a copy because the branches below overwrite the record's status.
  const std::string status = record["status"];
  // Only three moves exist: pending to approved, pending to rejected, and approved to revoked. Any
  // other pairing, including an unknown decision, fails before the record changes.
  if (decision == "approve" && status == "pending")
    record["status"] = "approved";
  else if (decision == "reject" && status == "pending")
    record["status"] = "rejected";
  else if (decision == "revoke" && status == "approved")
    record["status"] = "revoked";
  else
    fail(-32602, "cannot " + decision + " a " + status + " record");
  // The new revision is what the next review has to name.
  record["revision"] = expected + 1;
  record["updatedAt"] = iso_time_from_now();
  return record;
}

json submit(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  // The record is looked up before the connection is checked, so an unknown id is reported as such
  // even when no organization is connected.
  json& record = *find(call.engine, string_param(call.params, "id"));
  if (!call.engine.state.organization_connected) fail(-32005, "no organization connection");
  // Among the examples only "l-owner" meets both conditions. Once submitted it is no longer
  // pending, so it cannot be submitted again.
  if (record["scope"] != "organization" || record["status"] != "pending")
    fail(-32602, "only pending organization records are submitted");
  record["status"] = "submitted";
  // The revision rises here too, so a review based on what was seen before the submission is
  // refused as stale.
  record["revision"] = record["revision"].get<long long>() + 1;
  return record;
}

json sync(const LegacyCall& call) {
  optional_string_param(call.params, "cwd");
  if (!call.engine.state.organization_connected) fail(-32005, "no organization connection");
  auto& pages = pages_of(call.engine);
  // Every accepted sync raises the version by one, whether or not a record changed since the last;
  // a refused one leaves it alone.
  pages.learning_version += 1;
  json pulled = json::array();
  for (const auto& record : ledger(call.engine)) {
    // Personal and project records stay out of the answer, whatever their status.
    if (record["scope"] == "organization") pulled.push_back(record);
  }
  return {{"version", pages.learning_version}, {"learnings", pulled}};
}

}  // namespace

void add_learning_methods(LegacyMethodTable& table) {
  table["learning.list"] = list;
  table["learning.review"] = review;
  table["learning.submit"] = submit;
  table["learning.sync"] = sync;
}

}  // namespace tavo::fake_engine
