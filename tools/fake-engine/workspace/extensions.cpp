/*
 * Answers the extension and owner-review calls from one JSON tree per Workspace,
 * FakeSpace::extensions, which catalogue() fills on first use. A change takes two calls: propose
 * checks it and stores it under a new id, and approve spends that id and, on a yes, writes the
 * change, raises the revision and announces it. Tool server reviews live in the same tree but
 * follow their own phases, "code" to "tools" to "approved", through decide(). Views are built
 * afresh from the tree on each call, so handlers change the tree first and then answer with a
 * view.
 */
#include "workspace/extensions.hpp"

#include <algorithm>

#include "base/random_ids.hpp"
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// The id doubles as the name shown. Allow lists, assignments and the check in propose all match on
// this id.
json tool(const std::string& id, const std::string& description) {
  return {{"toolId", id}, {"name", id}, {"description", description}};
}

// The catalogue starts with one reviewed source, disabled, and one tool
// server waiting for the owner's review.
json& catalogue(FakeSpace& space) {
  // A reference into the Workspace itself, so what callers write through it lasts. The "sources"
  // key marks a filled tree and keeps later calls from resetting it.
  json& state = space.extensions;
  if (state.contains("sources")) return state;
  state["revision"] = 1;
  state["sources"] = json::array({{
      {"sourceId", "files"},
      {"sourceRevision", std::string(64, 'a')},
      {"name", "Files"},
      {"executableSummary", "files-mcp --stdio"},
      {"description", "Reads and writes files in the Workspace folder"},
      {"kind", "workspace"},
      {"transport", "stdio"},
      {"status", "ready"},
      {"enabled", false},
      {"workspaceEnabled", false},
      {"allowedTools", json::array()},
      {"tools", json::array({tool("read", "Read a file"), tool("write", "Write a file")})},
  }});
  // Agent id to source id to the list of assigned tool names; proposals map a proposal id to its
  // change.
  state["assignments"] = json::object();
  state["proposals"] = json::object();
  // The record id is the key, not a field, and differs for each Workspace. Phase "code" means the
  // review can be inspected at once.
  state["reviews"] = {{random_uuid(), {{"sourceId", "search"}, {"name", "Search"}, {"phase", "code"}}}};
  return state;
}

// Returns the stored source for reading or writing. It relies on refuse() not returning, as there
// is no source to hand back for an unknown id.
json& source_named(json& state, const std::string& id) {
  for (auto& source : state["sources"]) {
    if (source["sourceId"] == id) return source;
  }
  refuse("extension_unavailable");
}

// Counts agents, not tools. An empty list counts as no assignment: with "read" assigned to one
// agent and [] to another, the answer is 1.
int assigned_count(const json& state, const std::string& source_id) {
  int count = 0;
  for (const auto& [agent, sources] : state["assignments"].items()) {
    if (sources.contains(source_id) && !sources[source_id].empty()) count += 1;
  }
  return count;
}

json workspace_view(FakeSpace& space) {
  json& state = catalogue(space);
  json sources = json::array();
  // Each source is copied on purpose: the count is derived for the view and must not end up in the
  // stored tree.
  for (json source : state["sources"]) {
    source["assignedAgentCount"] = assigned_count(state, source["sourceId"]);
    sources.push_back(source);
  }
  return {{"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"revision", state["revision"]},
          {"readOnly", false},
          {"sources", sources}};
}

// Adds one colleague's side to the Workspace view. Assigned tools are what was approved for the
// colleague; effective tools are those the Workspace also allows. With "read" and "write" assigned
// but only "read" allowed, just "read" is effective, and nothing is while the source is disabled
// for the Workspace.
json agent_view(FakeSpace& space, const FakeColleague& colleague) {
  json view = workspace_view(space);
  const json& assignments = catalogue(space)["assignments"];
  for (auto& source : view["sources"]) {
    const std::string id = source["sourceId"];
    // Both keys are tested first because operator[] on a const json must not be given a missing
    // key.
    json assigned = assignments.contains(colleague.agent_id) && assignments[colleague.agent_id].contains(id)
                        ? assignments[colleague.agent_id][id]
                        : json::array();
    json effective = json::array();
    for (const auto& name : assigned) {
      const auto& allowed = source["allowedTools"];
      if (source["workspaceEnabled"] == true && std::find(allowed.begin(), allowed.end(), name) != allowed.end())
        effective.push_back(name);
    }
    source["assignmentEnabled"] = !assigned.empty();
    source["assignedTools"] = assigned;
    source["effectiveTools"] = effective;
  }
  view["agentId"] = colleague.agent_id;
  view["agentEpoch"] = colleague.agent_epoch;
  return view;
}

// Finds the colleague a call is about and refuses if the caller's picture of it is out of date. An
// unknown id, another epoch and an archived colleague all give the same refusal. A missing epoch
// reads as -1, which cannot match epochs that count up from 1.
FakeColleague& scoped_colleague(FakeSpace& space, const json& params) {
  FakeColleague* colleague = space.colleague(params.value("agentId", ""));
  if (!colleague || params.value("agentEpoch", -1) != colleague->agent_epoch || colleague->state != "active")
    refuse("state_changed");
  return *colleague;
}

json extensions_list(const MethodCall& call) { return workspace_view(current_space(call)); }

json agent_extensions_list(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  return agent_view(space, scoped_colleague(space, call.params));
}

// Puts the tool names in alphabetical order, so ["write", "read"] and ["read", "write"] are stored
// alike. Duplicates stay. The names must be strings, which propose has ensured by matching them to
// tool ids.
json sorted_change(json change) {
  if (change.contains("allowedTools") && change["allowedTools"].is_array()) {
    std::vector<std::string> tools = change["allowedTools"].get<std::vector<std::string>>();
    std::sort(tools.begin(), tools.end());
    change["allowedTools"] = tools;
  }
  return change;
}

// Checks a change and keeps it for approve; sources, assignments and the revision stay as they
// are.
json propose(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  json& state = catalogue(space);
  check_revision(call, state["revision"].get<long long>());
  const auto change = call.params.find("change");
  if (change == call.params.end() || !change->is_object()) refuse("parameters_invalid", kInvalidParams);
  const json& source = source_named(state, change->value("sourceId", ""));
  // Names are checked against the tools the source has, not those the Workspace allows. A
  // colleague can thus be assigned a tool that only takes effect once the Workspace allows it. A
  // missing or empty list passes.
  for (const auto& name : change->value("allowedTools", json::array())) {
    const auto& tools = source["tools"];
    if (std::none_of(tools.begin(), tools.end(), [&](const json& t) { return t["toolId"] == name; }))
      refuse("extension_tool_unavailable");
  }
  // Called only for its refusal. The agent id and epoch come from inside the change, not from the
  // call's top level.
  if (change->value("target", "") == "agent") scoped_colleague(space, *change);
  const std::string id = random_uuid();
  state["proposals"][id] = sorted_change(*change);
  return {{"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"revision", state["revision"]},
          {"proposalId", id},
          {"change", state["proposals"][id]}};
}

json approve(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  json& state = catalogue(space);
  check_revision(call, state["revision"].get<long long>());
  const std::string id = string_param(call, "proposalId");
  if (!state["proposals"].contains(id)) refuse("proposal_unavailable");
  // A copy, because the next line erases the stored entry. A proposal serves for one answer, yes
  // or no; using its id again is refused.
  const json change = state["proposals"][id];
  state["proposals"].erase(id);
  const bool for_agent = change.value("target", "") == "agent";
  if (bool_param(call, "approved")) {
    const std::string source_id = change.value("sourceId", "");
    if (for_agent) {
      // The new list replaces the colleague's old one for this source rather than adding to it, so
      // an approved empty list takes the tools away.
      state["assignments"][change.value("agentId", "")][source_id] = change.value("allowedTools", json::array());
    } else {
      json& source = source_named(state, source_id);
      // One "enabled" value sets both flags, and a change that leaves it out turns the source off.
      // agent_view reads only "workspaceEnabled".
      source["enabled"] = change.value("enabled", false);
      source["workspaceEnabled"] = change.value("enabled", false);
      source["allowedTools"] = change.value("allowedTools", json::array());
    }
    // Raised only on a yes: the first approval takes it from 1 to 2, while a rejected proposal
    // leaves it alone and announces nothing.
    state["revision"] = state["revision"].get<int>() + 1;
    call.engine.announce_change(space.workspace_id);
  }
  return for_agent ? agent_view(space, scoped_colleague(space, change)) : workspace_view(space);
}

json review_list(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  json& state = catalogue(space);
  json sources = json::array();
  for (const auto& [record, review] : state["reviews"].items()) {
    // The list knows two statuses only, so "code", "tools" and "revoked" all show as "candidate".
    const std::string phase = review["phase"];
    sources.push_back({{"sourceId", review["sourceId"]},
                       {"recordId", record},
                       {"name", review["name"]},
                       {"status", phase == "approved" ? "reviewed" : "candidate"},
                       {"reason", nullptr}});
  }
  return {{"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"revision", state["revision"]},
          {"allowed", true},
          {"readOnly", false},
          {"reason", nullptr},
          {"sources", sources}};
}

// Derives the whole answer from the phase: "code" allows inspection, "tools" shows the tools and
// allows approval, "approved" only shows the tools, and "revoked" does none of these. The record
// must exist, since operator[] would add an empty entry; callers get the id from review_record for
// that reason.
json review_detail(FakeSpace& space, const std::string& record) {
  json& state = catalogue(space);
  const json& review = state["reviews"][record];
  const std::string phase = review["phase"];
  const bool has_tools = phase == "tools" || phase == "approved";
  json tools = json::array();
  if (has_tools) {
    tools.push_back({{"name", "search"},
                     {"description", "Search the web through the proxy"},
                     {"schemaDigest", std::string(64, 'b')},
                     {"effect", "read"},
                     {"schema", {{"type", "object"}}}});
  }
  return {{"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"revision", state["revision"]},
          {"recordId", record},
          {"sourceId", review["sourceId"]},
          {"name", review["name"]},
          {"transport", "stdio"},
          {"phase", phase},
          {"reason", nullptr},
          {"hasReview", phase != "unprepared"},
          {"canInspect", phase == "code"},
          {"canApprove", phase == "tools"},
          {"network", "proxy_only"},
          {"credentials", "none"},
          {"binaryPath", "/usr/local/bin/search-mcp"},
          {"packagePath", nullptr},
          {"launchSummary", "search-mcp --stdio"},
          {"binaryDigest", std::string(64, 'c')},
          {"packageDigest", std::string(64, 'd')},
          {"tools", tools}};
}

std::string review_record(const MethodCall& call, FakeSpace& space) {
  const std::string record = string_param(call, "recordId");
  if (!catalogue(space)["reviews"].contains(record)) refuse("review_changed");
  return record;
}

// Each decision moves the review one phase on, and only from its phase.
json decide(const MethodCall& call, const std::string& from, const std::string& to) {
  // An empty `from` skips the phase test. Otherwise a repeated decision is refused: a second
  // inspect finds "tools" where it needs "code".
  FakeSpace& space = current_space(call);
  const std::string record = review_record(call, space);
  if (!bool_param(call, "confirmed")) refuse("approval_required");
  json& review = catalogue(space)["reviews"][record];
  if (!from.empty() && review["phase"] != from) refuse("review_changed");
  review["phase"] = to;
  call.engine.announce_change(space.workspace_id);
  return review_detail(space, record);
}

json review_describe(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  return review_detail(space, review_record(call, space));
}
json review_inspect(const MethodCall& call) { return decide(call, "code", "tools"); }
json review_approve(const MethodCall& call) { return decide(call, "tools", "approved"); }
// Works from whatever phase the review is in. No decision here leads out of "revoked", as inspect
// and approve each need their own phase.
json review_revoke(const MethodCall& call) { return decide(call, "", "revoked"); }

json review_cancel(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string record = review_record(call, space);
  // Closing drops a half-done inspection; an approval stays.
  json& review = catalogue(space)["reviews"][record];
  if (review["phase"] == "tools") review["phase"] = "code";
  // Counts the cancel calls, starting from 0 when the key is absent. The views above don't show
  // the count.
  review["cancelled"] = review.value("cancelled", 0) + 1;
  return nullptr;
}

}  // namespace

// The four catalogue methods are listed under one versioned name and the six review methods under
// another. insert() keeps an entry that is already in the table, so a name registered earlier
// wins.
void add_extension_methods(std::map<std::string, MethodEntry>& table) {
  const std::string listed = "workspace.extensions.v1";
  const std::string review = "workspace.extensions.owner-review.v1";
  table.insert({
      {"workspace.extensions.list", {listed, extensions_list}},
      {"workspace.agents.extensions.list", {listed, agent_extensions_list}},
      {"workspace.extensions.propose", {listed, propose}},
      {"workspace.extensions.approve", {listed, approve}},
      {"workspace.extensions.review.list", {review, review_list}},
      {"workspace.extensions.review.describe", {review, review_describe}},
      {"workspace.extensions.review.inspect", {review, review_inspect}},
      {"workspace.extensions.review.approve", {review, review_approve}},
      {"workspace.extensions.review.revoke", {review, review_revoke}},
      {"workspace.extensions.review.cancel", {review, review_cancel}},
  });
}

}  // namespace tavo::fake_engine
