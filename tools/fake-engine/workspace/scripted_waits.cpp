/*
 * Plays the moments when a colleague waits on the user or its runtime is blocked. `wait_on_user`
 * reads a command from the start of a chat message and leaves a question on the colleague or an
 * approval on the space; `apply_approval` later carries out an approval by adding the colleague or
 * group it describes. Apart from that, `scripted_block` turns a block name into its failure text,
 * and `block_names` lists the names it takes.
 */
#include "workspace/scripted_waits.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// One hour, in seconds, counted from when the approval is made.
constexpr long long kApprovalLifetimeSeconds = 60 * 60;

// Splits "text|a|b" into the text and its options.
std::vector<std::string> split_options(const std::string& text) {
  // "Which day?|Mon|Tue" gives three parts, and text without a bar gives one. Empty parts are
  // kept, so "a||b" gives "a", "" and "b". There is always at least one part, which `question_of`
  // relies on.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

json question_of(const std::string& text) {
  auto parts = split_options(text);
  // Copied before the erase, which would otherwise move the first option into its place.
  const std::string asked = parts.front();
  parts.erase(parts.begin());
  return {{"question", asked}, {"options", parts}};
}

std::string name_or(const std::string& name, const std::string& fallback) { return name.empty() ? fallback : name; }

// The draft of each kind, as an agent of the Core would propose it.
json draft_of(const FakeSpace& space, const std::string& kind, const std::string& name) {
  // Ids and names are collected in one pass, so the same position in both lists means the same
  // colleague.
  if (kind == "group_create") {
    json ids = json::array();
    json names = json::array();
    for (const auto& member : space.colleagues) {
      ids.push_back(member.agent_id);
      names.push_back(member.display_name);
    }
    return {{"name", name_or(name, "Launch crew")}, {"memberIds", ids}, {"memberNames", names}};
  }
  if (kind == "schedule_create") {
    return {{"title", name_or(name, "Weekly launch digest")},
            {"timing", "Every Monday at 09:00"},
            {"tz", "Europe/Berlin"},
            {"task", "Summarise last week's launch notes and open questions."}};
  }
  if (kind == "extension_call") {
    return {{"sourceName", "Issue tracker"},
            {"toolName", name_or(name, "create_issue")},
            {"action", "write"},
            {"target", "project LAUNCH: \"Publish the launch note\""}};
  }
  if (kind == "instruction_update") {
    return {{"file", "guidance/launch.md"},
            {"content", name_or(name, "Answer launch questions in two short paragraphs.")}};
  }
  if (kind == "memory_promote") return {{"content", name_or(name, "The launch moves to Friday 12 June.")}};
  // Reached by "agent_create" and by any kind without a branch above.
  return {{"displayName", name_or(name, "Mia Chen")},
          {"username", "mia-chen"},
          {"title", "Research lead"},
          {"project", "Launch"},
          {"runtimeId", "codex"},
          {"permissionTier", "controlled"},
          {"instructions", "Collect sources for the launch note and flag open questions."}};
}

// Kinds a message may name after "approve:". A new branch in `draft_of` also needs its kind here,
// or `wait_on_user` replaces it with "agent_create".
const std::vector<std::string> kKinds = {"agent_create",   "group_create",       "schedule_create",
                                         "extension_call", "instruction_update", "memory_promote"};

// `max` is in characters while `size()` counts bytes, and a UTF-8 character takes up to four. A
// limit of 80 therefore allows 320 bytes.
bool is_text(const json& draft, const char* key, std::size_t max) {
  const auto it = draft.find(key);
  return it != draft.end() && it->is_string() && !it->get<std::string>().empty() &&
         it->get<std::string>().size() <= max * 4;
}

// Hires from a draft the user may have edited, so the fields are checked again here. The checks
// come before `hire`, so a refused draft adds nobody.
void add_colleague(FakeSpace& space, const json& draft) {
  if (!is_text(draft, "displayName", 80) || !is_text(draft, "runtimeId", 64))
    refuse("parameters_invalid", kInvalidParams);
  const std::string name = trimmed(draft["displayName"].get<std::string>());
  // A name of spaces passes `is_text` and is only found empty after trimming.
  if (name.empty()) refuse("parameters_invalid", kInvalidParams);
  json profile = {{"displayName", name}};
  // The title is optional; one that is not a string is left out without refusing the draft.
  if (draft.contains("title") && draft["title"].is_string()) profile["title"] = draft["title"];
  FakeColleague& hired = space.hire(name, profile);
  hired.runtime_id = draft["runtimeId"].get<std::string>();
  hired.permission_tier = draft.value("permissionTier", "controlled");
}

// A draft without a name or members still makes a group, called "Group" and empty. The channel is
// filled before it joins the list, so a member id that is not a string throws with the list
// unchanged.
void add_group(FakeSpace& space, const json& draft) {
  FakeChannel channel;
  channel.id = "ch_" + random_uuid();
  channel.name = draft.value("name", "Group");
  for (const auto& id : draft.value("memberIds", json::array())) channel.member_ids.push_back(id.get<std::string>());
  space.channels.channels.push_back(std::move(channel));
  space.channels.revision += 1;
}

}  // namespace

// Only builds the record; the caller adds it to the space. An "extension_call" is the one kind
// marked medium risk and as sending something outside.
json scripted_approval(const FakeSpace& space, const std::string& agent_id, const std::string& kind,
                       const std::string& name) {
  return {{"id", random_uuid()},
          {"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"agentId", agent_id},
          {"status", "pending"},
          {"expiresAt", iso_time_from_now(kApprovalLifetimeSeconds)},
          {"kind", kind},
          {"draft", draft_of(space, kind, name)},
          {"projectOptions", {"Launch", "Research"}},
          {"risk", kind == "extension_call" ? "medium" : "low"},
          {"paid", false},
          {"externalSend", kind == "extension_call"},
          {"destructive", false}};
}

// Understands "ask:", "ask-<mode>:", "hire:<name>" and "approve:<kind>:<name>", where the last
// name may be left out. Other messages only count as unread.
void wait_on_user(WorkspaceEngine& engine, FakeSpace& space, FakeColleague& colleague, const std::string& message) {
  (void)engine;
  // An answer the user has not seen yet, unless the colleague is the one shown.
  if (space.selected_agent_id != colleague.agent_id) colleague.unread_count += 1;
  // Only the first colon splits, so a question may contain more of them.
  const std::size_t colon = message.find(':');
  if (colon == std::string::npos) return;
  const std::string head = message.substr(0, colon);
  const std::string rest = message.substr(colon + 1);
  if (head == "ask" || head.rfind("ask-", 0) == 0) {
    // The mode is what follows "ask-": "ask-async:Which day?|Mon" gives "async". A plain "ask"
    // counts as "explicit".
    const std::string mode = head == "ask" ? "explicit" : head.substr(4);
    json question = question_of(rest);
    // An async question joins a list and the colleague goes on working, so several can wait. The
    // other modes fill the single pending question, replacing one already there, and block the
    // colleague.
    if (mode == "async") {
      colleague.pending_interactions.push_back({{"kind", "ask_user_question"},
                                                {"delivery", "async"},
                                                {"requestId", random_uuid()},
                                                {"questions", json::array({question})}});
      return;
    }
    question["id"] = random_uuid();
    question["reason"] = mode;
    colleague.pending_question = question;
    colleague.run_state = "blocked";
  } else if (head == "hire") {
    // The trimmed name may be empty, and the draft then uses its sample name.
    space.approvals.push_back(scripted_approval(space, colleague.agent_id, "agent_create", trimmed(rest)));
  } else if (head == "approve") {
    // For "approve:group_create:Crew" the rest is "group_create:Crew", split at 12 into kind and
    // name. Without a second colon the whole rest is the kind and the name is empty.
    const std::size_t named = rest.find(':');
    std::string kind = rest.substr(0, named);
    const std::string name = named == std::string::npos ? "" : rest.substr(named + 1);
    // An unknown kind still gives an approval, of a new colleague, and keeps the name.
    if (std::find(kKinds.begin(), kKinds.end(), kind) == kKinds.end()) kind = "agent_create";
    space.approvals.push_back(scripted_approval(space, colleague.agent_id, kind, name));
  }
}

// Carries out an approved draft. Kinds other than "agent_create" and "group_create" add nothing
// and are only announced. The approval record itself is left unchanged, so its status is up to the
// caller.
void apply_approval(WorkspaceEngine& engine, FakeSpace& space, const json& approval, const json& draft) {
  const std::string kind = approval.value("kind", "agent_create");
  const json& proposed = approval.contains("draft") ? approval["draft"] : json::object();
  // Only a new colleague takes the user's edited draft; when that is not an object, the proposed
  // one is used. A refusal here leaves before the announcement.
  if (kind == "agent_create") add_colleague(space, draft.is_object() ? draft : proposed);
  if (kind == "group_create") add_group(space, proposed);
  engine.announce_change(space.workspace_id);
}

// Puts a JSON record on one line after a fixed marker. With a cooldown of 5000 the retry time is
// now plus five seconds and the failure count is 3; with zero or less they are 0 and 1.
json runtime_block_reason(const std::string& kind, int cooldown_ms) {
  using namespace std::chrono;
  const long long now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const json record = {{"runtime", "codex"},
                       {"errorFirstLine", "codex exited before its first answer"},
                       {"kind", kind},
                       {"version", "0.42.1"},
                       {"loginSource", "host"},
                       {"homeMatchesAccount", true},
                       {"elapsedMs", 300},
                       {"retryAtMs", cooldown_ms > 0 ? now + cooldown_ms : 0},
                       {"consecutiveFailures", cooldown_ms > 0 ? 3 : 1}};
  return "Runtime stopped: tavo_runtime_failure_v1=" + record.dump();
}

namespace {

// Names blocked with the structured record of `runtime_block_reason`. The names in `kTextBlocks`
// have a fixed text instead.
const std::vector<std::string> kFailureKinds = {"not_installed",
                                                "version_incompatible",
                                                "runtime_auth_required",
                                                "runtime_auth_rejected",
                                                "runtime_network",
                                                "runtime_proxy",
                                                "invalid_model",
                                                "runtime_quota",
                                                "runtime_rate_limit",
                                                "runtime_permission_denied",
                                                "runtime_crashed",
                                                "project_not_trusted",
                                                "timeout",
                                                "spawn_failed",
                                                "runtime_failed"};

// Blocks the Core describes in words only, and the provider error behind each connection failure.
const std::map<std::string, std::string> kTextBlocks = {
    {"runtime_unavailable", "codex Runtime failed (command_not_found): codex is not on the PATH"},
    {"command_failed", "codex Runtime failed (exit_1): the command ended early"},
    {"connection_auth_required", "[codex error] 401 Unauthorized"},
    {"connection_model_unavailable", "[codex error] 404 model not found"},
    {"connection_quota_exhausted", "[codex error] 402 payment required"},
    {"connection_region_unavailable", "[codex error] model unavailable in this region"},
    {"connection_recovery_unavailable", "[codex error] the original connection could not be verified"},
};

}  // namespace

// Built on the first call and kept, so the reference stays valid. Failure kinds come first in
// their listed order, then the text blocks in the map's alphabetical order.
const std::vector<std::string>& block_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = kFailureKinds;
    for (const auto& [name, text] : kTextBlocks) all.push_back(name);
    return all;
  }();
  return names;
}

bool is_runtime_failure_kind(const std::string& name) {
  return std::find(kFailureKinds.begin(), kFailureKinds.end(), name) != kFailureKinds.end();
}

// Takes a name from `block_names`; for any other, `at` throws. The cooldown matters only for
// runtime failure kinds.
ScriptedBlock scripted_block(const std::string& name, int cooldown_ms) {
  if (is_runtime_failure_kind(name)) return {runtime_block_reason(name, cooldown_ms), ""};
  const std::string& text = kTextBlocks.at(name);
  // Connection failures also return their own name as the second value:
  // "connection_quota_exhausted" does, while "command_failed" returns an empty string there.
  return {text, name.rfind("connection_", 0) == 0 ? name : ""};
}

}  // namespace tavo::fake_engine
