// The shared Workspaces of the signed-in account: the directory, a
// Workspace's channels, roster, history and change log, and the two writes,
// each answered once per idempotency key.
#include <algorithm>
#include <regex>

#include "base/iso_time.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Serves shared Workspaces from state that is seeded on first use and then kept in the engine.
// Each call passes through a wrapper that counts it, may refuse it and may patch its answer.
// Inside, the account scope, Workspace and channel are checked before anything is read or written.
// Lists are paged by cursors that encode an offset, or a message sequence for history. Writes
// append to the same event log that sync reads, so a client that bootstraps and then syncs sees
// them.
constexpr std::size_t kDirectoryPage = 2;
constexpr std::size_t kMembersPage = 4;
constexpr std::size_t kHistoryPage = 20;
constexpr std::size_t kSyncPage = 10;
constexpr std::size_t kMaxBodyBytes = 8192;
constexpr std::size_t kMaxMentions = 10;
constexpr std::size_t kMaxSlug = 80;
constexpr std::size_t kMaxChannelName = 160;
constexpr const char* kPrefix = "workspace.collaboration.";

// Never returns, which is why callers may use a pointer or optional straight after the check that
// calls this.
[[noreturn]] void refuse(const std::string& code) { throw RpcFailure(coded_error(code)); }

// "<prefix><offset>" -> the offset; anything else is a page that expired.
std::optional<std::size_t> offset_of(const std::string& cursor, const std::string& prefix, std::size_t size) {
  static const std::regex digits("[0-9]{1,9}");
  // The length is checked before the text, and at most nine digits remain, so stoull cannot
  // overflow.
  if (cursor.size() > prefix.size() + 9 || cursor.rfind(prefix, 0) != 0 ||
      !std::regex_match(cursor.substr(prefix.size()), digits)) {
    return std::nullopt;
  }
  const auto offset = std::stoull(cursor.substr(prefix.size()));
  // An offset equal to the size is valid and gives an empty page; sync needs this once a client
  // has read all events. With the prefix "s" and 12 events, "s12" is accepted and "s13" is not.
  return offset <= size ? std::optional<std::size_t>(offset) : std::nullopt;
}

// Characters, not bytes: a continuation byte starts none.
std::size_t characters(const std::string& text) {
  // The two bytes of "é", C3 A9, count as one because A9 has the form of a continuation byte.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// True for an empty text as well. The unsigned parameter matters, since isspace is undefined for
// negative char values.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

CollaborationState& state_of(const LegacyCall& call) {
  auto& state = call.engine.state.collaboration;
  // The scenario's role is read only when the state is seeded, so changing it later does not alter
  // a seeded state.
  if (!state.seeded) seed_collaboration(state, call.engine.scenario.collaboration.role);
  return state;
}

// The Workspace a call names, for the account's own scope.
CollaborationWorkspace& workspace_of(const LegacyCall& call) {
  const auto id = string_param(call.params, "workspaceId");
  // The scope is compared before the Workspace is looked up, so a wrong scope is reported even if
  // the id is unknown too.
  if (string_param(call.params, "accountScope") != kCollaborationAccountScope) refuse("SCOPE_CHANGED");
  auto* workspace = state_of(call).workspace(id);
  if (!workspace) refuse("ACCESS_CHANGED");
  return *workspace;
}

std::string channel_of(const LegacyCall& call, const CollaborationWorkspace& workspace) {
  auto channel = string_param(call.params, "channelId");
  if (!workspace.has_channel(channel)) refuse("ACCESS_CHANGED");
  return channel;
}

std::string own_role(const CollaborationWorkspace& workspace) {
  for (const auto& member : workspace.members) {
    if (member["principalId"] == kCollaborationPrincipal) return member["role"];
  }
  // An account missing from the roster counts as a plain member and so cannot create channels.
  return "MEMBER";
}

json list(const LegacyCall& call) {
  const auto& workspaces = state_of(call).workspaces;
  const auto cursor = optional_string_param(call.params, "cursor");
  // No cursor starts at 0. With five Workspaces and pages of two, the cursors are "dir-2", "dir-4"
  // and then null.
  const auto offset = cursor ? offset_of(*cursor, "dir-", workspaces.size()) : std::optional<std::size_t>(0);
  if (!offset) refuse("DIRECTORY_STALE");
  json page = json::array();
  const std::size_t end = std::min(workspaces.size(), *offset + kDirectoryPage);
  for (std::size_t i = *offset; i < end; ++i) {
    page.push_back({{"workspaceId", workspaces[i].id}, {"displayName", workspaces[i].name}});
  }
  return {{"accountScope", kCollaborationAccountScope},
          {"workspaces", page},
          {"nextCursor", end < workspaces.size() ? json("dir-" + std::to_string(end)) : json()}};
}

json bootstrap(const LegacyCall& call) {
  auto& workspace = workspace_of(call);
  json channels = json::array();
  for (const auto& channel : workspace.channels) {
    channels.push_back({{"id", channel["id"]}, {"displayName", channel["displayName"]}});
  }
  // The cursor stands at the end of the event log, so a sync from it returns only what happens
  // after this answer.
  return {{"workspaceId", workspace.id},
          {"displayName", workspace.name},
          {"membership",
           {{"principalId", kCollaborationPrincipal}, {"epoch", workspace.epoch}, {"role", own_role(workspace)}}},
          {"channels", channels},
          {"cursor", "s" + std::to_string(workspace.events.size())}};
}

json members(const LegacyCall& call) {
  const auto& workspace = workspace_of(call);
  const auto cursor = optional_string_param(call.params, "cursor");
  const auto offset = cursor ? offset_of(*cursor, "m-", workspace.members.size()) : std::optional<std::size_t>(0);
  if (!offset) refuse("MEMBERS_STALE");
  const std::size_t end = std::min(workspace.members.size(), *offset + kMembersPage);
  json page(json::value_t::array);
  for (std::size_t i = *offset; i < end; ++i) page.push_back(workspace.members[i]);
  json next = end < workspace.members.size() ? json("m-" + std::to_string(end)) : json();
  // Hands back the cursor just used, so a client that follows it gets the same page again. The
  // first page, asked for without a cursor, is unaffected.
  if (cursor && call.engine.scenario.collaboration.stale_members) next = *cursor;
  return {{"workspaceId", workspace.id}, {"members", page}, {"nextCursor", next}};
}

json history(const LegacyCall& call) {
  const auto& workspace = workspace_of(call);
  const auto channel = channel_of(call, workspace);
  const auto before = optional_string_param(call.params, "before");
  // A channel without messages has no entry, and at() would throw for it, so an empty list takes
  // its place.
  const auto& all = workspace.messages.contains(channel) ? workspace.messages.at(channel) : std::vector<json>{};
  std::size_t end = all.size();
  if (before) {
    const auto at = std::find_if(all.begin(), all.end(), [&](const json& m) { return m["sequence"] == *before; });
    if (at == all.end()) refuse("HISTORY_STALE");
    // The named message itself is left out: the page ends just before it.
    end = static_cast<std::size_t>(at - all.begin());
  }
  // Tested before subtracting because the sizes are unsigned. With 45 messages the pages cover
  // indexes 25 to 44, 5 to 24 and 0 to 4.
  const std::size_t start = end > kHistoryPage ? end - kHistoryPage : 0;
  json page(json::value_t::array);
  for (std::size_t i = start; i < end; ++i) page.push_back(all[i]);
  // The oldest message on this page becomes the next before value; null says that the beginning
  // has been reached.
  json next = start > 0 ? all[start]["sequence"] : json();
  if (before && call.engine.scenario.collaboration.stale_history) next = *before;
  return {{"workspaceId", workspace.id}, {"channelId", channel}, {"messages", page}, {"nextBefore", next}};
}

json sync(const LegacyCall& call) {
  const auto& workspace = workspace_of(call);
  const auto offset = offset_of(string_param(call.params, "cursor"), "s", workspace.events.size());
  if (!offset) refuse("INVALID_INPUT");
  // Unlike the other lists, sync returns a cursor even at the end. From "s0" with 25 events it
  // gives "s10", "s20" and "s25", the last with hasMore false.
  const std::size_t end = std::min(workspace.events.size(), *offset + kSyncPage);
  json events(json::value_t::array);
  for (std::size_t i = *offset; i < end; ++i) events.push_back(workspace.events[i]);
  return {{"workspaceId", workspace.id},
          {"events", events},
          {"cursor", "s" + std::to_string(end)},
          {"hasMore", end < workspace.events.size()}};
}

json mentions_of(const LegacyCall& call, const CollaborationWorkspace& workspace) {
  const auto* mentions = call.params.contains("mentions") ? &call.params["mentions"] : nullptr;
  if (!mentions || !mentions->is_array() || mentions->empty() || mentions->size() > kMaxMentions)
    refuse("INVALID_INPUT");
  for (const auto& mention : *mentions) {
    if (!mention.is_object() || mention.value("kind", "") != "human" || !mention.contains("principalId") ||
        !mention["principalId"].is_string()) {
      refuse("INVALID_INPUT");
    }
    // Reached only by a well-formed mention, so a person outside the roster gets a different code
    // from a malformed entry. The first bad entry decides.
    if (!workspace.has_member(mention["principalId"])) refuse("MENTION_TARGET_UNAVAILABLE");
  }
  return *mentions;
}

json post(const LegacyCall& call, bool with_mentions) {
  auto& workspace = workspace_of(call);
  const auto channel = channel_of(call, workspace);
  const auto body = string_param(call.params, "body");
  const auto key = string_param(call.params, "idempotencyKey");
  if (key.empty()) refuse("INVALID_INPUT");
  // A known key returns the stored answer before the body is looked at, so a repeat adds no
  // message even if its text differs. Both kinds of write share the keys of a Workspace.
  if (const auto first = workspace.writes.find(key); first != workspace.writes.end()) return first->second;
  if (blank(body) || body.size() > kMaxBodyBytes) refuse("INVALID_INPUT");
  // Mentions are checked before a sequence number is taken, so a refused message leaves no gap.
  const json mentions = with_mentions ? mentions_of(call, workspace) : json();
  // Kept as text, because history compares it with the before parameter, which is a string.
  const auto sequence = std::to_string(workspace.next_sequence++);
  json message = {{"id", "msg-" + workspace.id + "-" + sequence},
                  {"channelId", channel},
                  {"senderPrincipalId", kCollaborationPrincipal},
                  {"body", body},
                  {"createdAt", iso_time_from_now()},
                  {"sequence", sequence}};
  if (with_mentions) message["mentions"] = mentions;
  // The message goes into both the channel's history and the event log, so both ways of reading
  // show it. The first message of a channel creates its list.
  workspace.messages[channel].push_back(message);
  workspace.events.push_back({{"type", "message.created"}, {"message", message}});
  json answer = {{"workspaceId", workspace.id},
                 {"channelId", channel},
                 {"senderPrincipalId", kCollaborationPrincipal},
                 {"messageId", message["id"]},
                 {"createdAt", message["createdAt"]},
                 {"sequence", sequence}};
  if (with_mentions) answer["mentions"] = mentions;
  // Only a completed write is remembered; after a refusal the same key can be used again.
  workspace.writes[key] = answer;
  return answer;
}

json create_channel(const LegacyCall& call) {
  // Lowercase letters and digits in groups joined by single hyphens: "design-team" matches,
  // "-design" and "a--b" do not.
  static const std::regex slug_rule("[a-z0-9]+(-[a-z0-9]+)*");
  auto& workspace = workspace_of(call);
  const auto slug = string_param(call.params, "slug");
  const auto name = string_param(call.params, "displayName");
  const auto key = string_param(call.params, "idempotencyKey");
  if (key.empty()) refuse("INVALID_INPUT");
  // Comes before the role check, so a repeated request gets its first answer whatever the role is
  // by then.
  if (const auto first = workspace.writes.find(key); first != workspace.writes.end()) return first->second;
  const auto role = own_role(workspace);
  if (role != "OWNER" && role != "ADMIN") refuse("ACCESS_CHANGED");
  if (slug.size() > kMaxSlug || !std::regex_match(slug, slug_rule) || blank(name) ||
      characters(name) > kMaxChannelName) {
    refuse("INVALID_INPUT");
  }
  // The channel id is made from the slug, so a second channel with the same slug would have the
  // same id.
  const auto taken = std::any_of(workspace.channels.begin(), workspace.channels.end(),
                                 [&](const json& channel) { return channel["slug"] == slug; });
  if (taken) refuse("INVALID_INPUT");
  const json channel = {{"id", "ch-" + slug}, {"displayName", name}};
  // The slug is stored for the check above but stays out of the event and the answer.
  workspace.channels.push_back({{"id", channel["id"]}, {"slug", slug}, {"displayName", name}});
  workspace.events.push_back({{"type", "channel.created"}, {"channel", channel}});
  json answer = {{"workspaceId", workspace.id}, {"channel", channel}};
  workspace.writes[key] = answer;
  return answer;
}

// Counts the call, refuses it or patches its answer as the scenario says.
LegacyHandler scripted(const std::string& method, std::function<json(const LegacyCall&)> handler) {
  // The name and the handler are captured by value because the returned function outlives this
  // call.
  return [method, handler = std::move(handler)](const LegacyCall& call) {
    // Refused calls count too, so the scenario's numbers refer to calls received, not calls
    // answered.
    const int number = ++state_of(call).calls[method];
    const auto& script = call.engine.scenario.collaboration;
    for (const auto& refusal : script.refuse) {
      // Refusing before the handler runs means that a scripted refusal writes nothing.
      if (refusal.covers(method, number)) refuse(refusal.code);
    }
    json answer = handler(call);
    for (const auto& patch : script.patch) {
      // Only this answer is changed. A write keeps its unpatched answer, so a repeat with the same
      // key is patched or not by its own number. Several matching patches apply in order.
      if (patch.covers(method, number)) answer.merge_patch(patch.answer);
    }
    return answer;
  };
}

}  // namespace

void add_collaboration_methods(LegacyMethodTable& table) {
  const std::pair<const char*, std::function<json(const LegacyCall&)>> methods[] = {
      {"list", list},
      {"bootstrap", bootstrap},
      {"members", members},
      {"history", history},
      {"sync", sync},
      {"send", [](const LegacyCall& call) { return post(call, false); }},
      {"send-with-mentions", [](const LegacyCall& call) { return post(call, true); }},
      {"create-channel", create_channel},
  };
  for (const auto& [name, handler] : methods) {
    // The full name is both the table key and the name that the scenario's rules are matched
    // against.
    const std::string method = std::string(kPrefix) + name;
    table[method] = scripted(method, handler);
  }
}

}  // namespace tavo::fake_engine
