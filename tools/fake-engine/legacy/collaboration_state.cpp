/*
 * Builds the sample Workspaces and answers lookups in them by id. Seeding makes each Workspace
 * with its channels and roster first and only then adds history, because the senders are taken
 * from the roster. The change log and the stored write answers start out empty.
 */
#include "legacy/collaboration_state.hpp"

#include <algorithm>

#include "base/iso_time.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

const char* const kLines[] = {
    "Morning! The release checklist is in the pinned note.",
    "I moved the review to Thursday so design can join.",
    "Build 48 passed on every runner.",
    "Can someone look at the onboarding copy before lunch?",
    "Shared the customer notes from yesterday's call.",
    "Looks good to me, merging after the last check.",
};

json member(const char* id, const char* name, const char* role) {
  return {{"principalId", id}, {"displayName", name}, {"kind", "human"}, {"role", role}};
}

json channel(const char* id, const char* slug, const char* name) {
  return {{"id", id}, {"slug", slug}, {"displayName", name}};
}

// Senders take turns through the roster, so it must not be empty: the modulo would divide by zero.
// The sequence belongs to the Workspace and not to the channel. In the first sample Workspace
// "ch-general" gets 1 to 30, "ch-design" gets 31 to 33, and the next message would be 34.
void add_history(CollaborationWorkspace& workspace, const std::string& channel_id, int count) {
  auto& list = workspace.messages[channel_id];
  for (int i = 0; i < count; ++i) {
    const auto& sender = workspace.members[static_cast<std::size_t>(i) % workspace.members.size()];
    const long long sequence = workspace.next_sequence++;
    // The time offset grows towards now with i, which keeps the list oldest first. With a count of
    // 30 it runs from -5400 for the first message to -3660 for the last, in steps of 60. The
    // sequence is written as a string although the counter is a number.
    list.push_back({{"id", "msg-" + workspace.id + "-" + std::to_string(sequence)},
                    {"channelId", channel_id},
                    {"senderPrincipalId", sender["principalId"]},
                    {"body", kLines[i % std::size(kLines)]},
                    {"createdAt", iso_time_from_now(-60LL * (count - i) - 3600)},
                    {"sequence", std::to_string(sequence)}});
  }
}

CollaborationWorkspace workspace(const char* id, const char* name, long long epoch, json channels, json members) {
  CollaborationWorkspace made;
  made.id = id;
  made.name = name;
  made.epoch = epoch;
  made.channels = std::move(channels);
  made.members = std::move(members);
  return made;
}

}  // namespace

// Reads "id" through the const operator[], which requires the key to exist, so every channel
// record needs one.
bool CollaborationWorkspace::has_channel(const std::string& channel_id) const {
  return std::any_of(channels.begin(), channels.end(), [&](const json& c) { return c["id"] == channel_id; });
}

// Compares principal ids because display names are not unique: the sample has two members called
// Sam Lee. Every roster record needs a "principalId" for the same reason as above.
bool CollaborationWorkspace::has_member(const std::string& principal_id) const {
  return std::any_of(members.begin(), members.end(), [&](const json& m) { return m["principalId"] == principal_id; });
}

// Gives null for an unknown id. The pointer leads into the vector, so it must not be kept across a
// change to `workspaces`, such as another seeding.
CollaborationWorkspace* CollaborationState::workspace(const std::string& id) {
  auto it = std::find_if(workspaces.begin(), workspaces.end(), [&](const auto& w) { return w.id == id; });
  return it == workspaces.end() ? nullptr : &*it;
}

// Replaces all Workspaces without looking at `seeded`, so callers check the flag first or lose
// what was written since. The role goes to the account's own record in each Workspace; the other
// members keep fixed roles.
void seed_collaboration(CollaborationState& state, const std::string& role) {
  state.seeded = true;
  auto northwind = workspace("ws-northwind", "Northwind Studio", 3,
                             {channel("ch-general", "general", "general"), channel("ch-design", "design", "design")},
                             {member(kCollaborationPrincipal, "Ava Chen", role.c_str()),
                              member("principal-noah-park-7e21c9aa", "Noah Park", "ADMIN"),
                              member("principal-sam-lee-a1b2c3d4", "Sam Lee", "MEMBER"),
                              member("principal-sam-lee-e5f6a7b8", "Sam Lee", "MEMBER"),
                              member("principal-mia-wong-55c0de12", "Mia Wong", "MEMBER"),
                              member("principal-leo-grant-9f8e7d6c", "Leo Grant", "MEMBER")});
  add_history(northwind, "ch-general", 30);
  add_history(northwind, "ch-design", 3);
  auto harbor = workspace("ws-harbor", "Harbor Labs", 1, {channel("ch-harbor-ops", "ops", "ops")},
                          {member(kCollaborationPrincipal, "Ava Chen", role.c_str()),
                           member("principal-ivy-moss-31d4e5f6", "Ivy Moss", "OWNER")});
  add_history(harbor, "ch-harbor-ops", 4);
  // This Workspace gets no history, so its message map has no entry for the channel at all.
  auto atlas = workspace("ws-atlas", "Atlas Field Team", 2, {channel("ch-atlas-field", "field", "field")},
                         {member(kCollaborationPrincipal, "Ava Chen", role.c_str())});
  state.workspaces = {std::move(northwind), std::move(harbor), std::move(atlas)};
}

}  // namespace tavo::fake_engine
