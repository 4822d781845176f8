// The Desk the task bus starts with: this host's main Bot, two workers, a
// revoked agent, the members, one project and a ticket and a task.
#include "legacy/connections_scenario.hpp"

namespace tavo::fake_engine {

// Builds the whole desk as one literal whose parts refer to each other by id, so renaming an id
// here means renaming it wherever it recurs. `admin` sets two values that have to agree: the
// top-level flag and the role of member-me, the member named by memberId. Each agent's owner is
// mirrored in that member's agentIds; agent-retired stays in member-li's list although it is
// revoked.
nlohmann::json sample_taskbus_desk(bool admin) {
  using nlohmann::json;
  // Rights per agent id on the one project; agent-main and agent-retired have no entry. Members'
  // rights sit apart in memberGrants, where only member-li is listed.
  const json grants = {{"agent-builder", {"view", "execute"}}, {"agent-checker", {"view", "review"}}};
  // Results and events are keyed by task id and hold a list for each key, while the outbox is a
  // flat list that points back through taskId. Only task-1 has such entries, so a lookup for
  // ticket-1 finds no key rather than an empty list. The null receipt keeps its key present for a
  // message in state "unknown".
  return {
      {"admin", admin},
      {"memberId", "member-me"},
      {"me", {{"id", "agent-main"}, {"name", "Northwind main Bot"}, {"role", "main"}}},
      {"agents",
       {{{"id", "agent-main"}, {"name", "Northwind main Bot"}, {"owner", "member-me"}, {"client", "tavo"}, {"revoked", false}},
        {{"id", "agent-builder"}, {"name", "Builder"}, {"owner", "member-li"}, {"client", "tavo"}, {"revoked", false}},
        {{"id", "agent-checker"}, {"name", "Checker"}, {"owner", "member-me"}, {"client", "tavo"}, {"revoked", false}},
        {{"id", "agent-retired"}, {"name", "Retired"}, {"owner", "member-li"}, {"client", "tavo"}, {"revoked", true}}}},
      {"members",
       {{{"id", "member-owner"}, {"name", "Ada Owner"}, {"role", "owner"}, {"state", "active"}, {"agentIds", json::array()}, {"revision", 1}},
        {{"id", "member-me"}, {"name", "Mei"}, {"role", admin ? "admin" : "member"}, {"state", "active"}, {"agentIds", {"agent-main", "agent-checker"}}, {"revision", 1}},
        {{"id", "member-li"}, {"name", "Li Wei"}, {"role", "member"}, {"state", "active"}, {"agentIds", {"agent-builder", "agent-retired"}}, {"revision", 1}}}},
      {"projects", {{{"id", "tavo"}, {"name", "Tavo"}, {"grants", grants}, {"memberGrants", {{"member-li", {"view", "execute"}}}}, {"revision", 1}}}},
      {"tasks",
       {{{"id", "ticket-1"}, {"projectId", "tavo"}, {"kind", "feedback"}, {"workType", "bug"}, {"title", "Export stalls on large files"},
         {"body", "A customer reports that exports over 2 GB stop at 99%."}, {"state", "open"}, {"targetAgentId", "agent-builder"}, {"revision", 1}},
        {{"id", "task-1"}, {"projectId", "tavo"}, {"kind", "task"}, {"workType", "docs"}, {"title", "Document the export limits"},
         {"body", "Write down the limits of the export."}, {"state", "review"}, {"targetAgentId", "agent-builder"}, {"revision", 2}}}},
      {"results",
       {{"task-1", {{{"body", {{"summary", "Limits documented in the guide."}, {"evidence", "guide/export.md"}}}, {"result_hash", "9f2c41d0"}}}}}},
      {"events", {{"task-1", {{{"id", "event-1"}, {"action", "created"}, {"actor", "agent-main"}, {"detail", "dispatched"}}}}}},
      {"outbox",
       {{{"id", "message-1"}, {"taskId", "task-1"}, {"state", "unknown"},
         {"body", {{"subject", "Re: Document the export limits"}, {"from", "ops@northwind.example"}, {"to", json::array({"client@example.com"})}, {"body", "The limits are documented."}}},
         {"contentHash", "c0ffee01"}, {"revision", 3}, {"receipt", nullptr}}}},
  };
}

}  // namespace tavo::fake_engine
