// A conversation's delegated agent team: members and code tasks, focused
// rooms and the shared budget. Every change to a member is followed by
// "event.agent_state" for its owner conversation.
#include <algorithm>

#include "base/iso_time.hpp"
#include "base/random_ids.hpp"
#include "base/trimmed.hpp"
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/command_receipts.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Caps what a room stores and is also the default for how much a read returns.
constexpr std::size_t kRoomMessageLimit = 32;
constexpr std::size_t kMaxRoomMembers = 7;
// Measured in bytes after trimming, so accented or Chinese characters use up more than one each.
constexpr std::size_t kMaxNameLength = 48;

// The team refers into the engine's state, so edits through it persist. The value is meant for the
// duration of one call, as it also refers to that call.
struct TeamCall {
  const LegacyCall& call;
  std::string session_id;
  json& team;
};

// The owner conversation must exist; its team starts empty.
TeamCall team_of(const LegacyCall& call) {
  std::string id = string_param(call.params, "sessionId");
  if (!call.engine.state.session(id)) fail(kInvalidParams, "Unknown session");
  json& team = call.engine.state.agent_teams[id];
  // A team seen for the first time is set up here, so the methods below can rely on both arrays
  // being present.
  if (!team.is_object()) team = {{"agents", json::array()}, {"rooms", json::array()}, {"nextMessage", 1}};
  return {call, std::move(id), team};
}

// Returns the stored agent, so the caller's edits stick; the reference must not be used after
// another agent is added to the array.
json& agent_of(TeamCall& team, const std::string& id) {
  for (auto& agent : team.team["agents"]) {
    if (agent["id"] == id) return agent;
  }
  fail(kInvalidParams, "Unknown agent");
}

json& room_of(TeamCall& team) {
  const std::string id = string_param(team.call.params, "room");
  for (auto& room : team.team["rooms"]) {
    if (room["id"] == id) return room;
  }
  fail(kInvalidParams, "Unknown room");
}

void announce_agent(TeamCall& team, const json& agent) {
  // The event carries the whole record as it is now, so callers announce after making their
  // changes.
  team.call.engine.announce("event.agent_state", {{"sessionId", team.session_id}, {"agent", agent}});
}

std::string text_param(const json& params, const char* name, std::size_t most) {
  // Trimming comes before both checks: blanks alone are refused as empty, and a 48-byte name with
  // spaces around it still fits a limit of 48.
  std::string text = trimmed(string_param(params, name));
  if (text.empty() || text.size() > most) refuse_params();
  return text;
}

json room_summary(const json& room) {
  // The messages themselves are left out; only their number is given.
  json summary = {{"id", room["id"]}, {"name", room["name"]}, {"messageCount", room["messages"].size()}};
  if (room.contains("closedAt")) summary["closedAt"] = room["closedAt"];
  return summary;
}

json room_view(const json& room, std::size_t limit) {
  // Trimming works on a copy, so a short read does not delete stored messages. With 32 stored and
  // a limit of 10, the oldest 22 are dropped from the copy.
  json view = room;
  auto& messages = view["messages"];
  if (messages.size() > limit) messages.erase(messages.begin(), messages.end() - static_cast<long>(limit));
  return view;
}

json list(const LegacyCall& call) {
  TeamCall team = team_of(call);
  json rooms = json::array();
  for (const auto& room : team.team["rooms"]) rooms.push_back(room_summary(room));
  return {{"agents", team.team["agents"]},
          {"rooms", rooms},
          {"budget", {{"exhausted", call.engine.scenario.automation.team_budget_exhausted}}}};
}

json spawn(const LegacyCall& call) {
  TeamCall team = team_of(call);
  // The lambda refers to the local team and call, so it has to run before spawn returns.
  return once_per_command(call, [&] {
    const std::string name = text_param(call.params, "taskName", kMaxNameLength);
    // The text is checked for presence and length but not stored in the agent.
    text_param(call.params, "message", 32'000);
    const std::string workspace = string_param(call.params, "workspace");
    if (workspace != "read-only" && workspace != "isolated-write") refuse_params();
    const auto role = optional_string_param(call.params, "agentRef");
    auto& agents = team.team["agents"];
    // Names are compared after trimming. Since the path is "/root/" plus the name, this also keeps
    // paths distinct, which rooms use to list their participants.
    if (std::any_of(agents.begin(), agents.end(), [&](const json& agent) { return agent["name"] == name; })) {
      fail(kInvalidParams, "An agent with this name exists");
    }
    if (call.engine.scenario.automation.team_budget_exhausted) {
      // Thrown directly so that the answer carries the code "budget.exhausted". It comes after the
      // other checks, so a malformed or duplicate spawn is reported as such even when the budget
      // has run out.
      throw RpcFailure(coded_error("budget.exhausted", kEngineError, "Team execution budget reached"));
    }
    json agent = {{"id", "agent-" + random_uuid().substr(0, 8)},
                  {"name", name},
                  {"path", "/root/" + name},
                  {"runtime", "tavo"},
                  {"status", "working"},
                  {"pendingMessages", 0},
                  {"workspace", {{"access", workspace}, {"state", "clean"}}}};
    if (role) agent["role"] = {{"ref", *role}};
    agents.push_back(agent);
    announce_agent(team, agent);
    // Only the id is answered; the full record reaches the client through the event or a later
    // list.
    return json{{"agent", {{"id", agent["id"]}}}};
  });
}

json message(const LegacyCall& call) {
  TeamCall team = team_of(call);
  return once_per_command(call, [&] {
    json& agent = agent_of(team, string_param(call.params, "target"));
    text_param(call.params, "message", 16'000);
    // A working agent queues the message, any other starts working without queueing. After an
    // interrupt, the first message gives "working" with 0 pending and the second raises pending to
    // 1.
    if (agent["status"] == "working") {
      agent["pendingMessages"] = agent.value("pendingMessages", 0) + 1;
    } else {
      agent["status"] = "working";
    }
    announce_agent(team, agent);
    return json{{"delivered", true}};
  });
}

json interrupt(const LegacyCall& call) {
  TeamCall team = team_of(call);
  json& agent = agent_of(team, string_param(call.params, "target"));
  // Queued messages are discarded along with the work. Repeating the call ends in the same state
  // but announces it again.
  agent["status"] = "interrupted";
  agent["pendingMessages"] = 0;
  announce_agent(team, agent);
  return json::object();
}

json create_room(const LegacyCall& call) {
  TeamCall team = team_of(call);
  return once_per_command(call, [&] {
    const std::string name = text_param(call.params, "name", kMaxNameLength);
    const auto* members = call.params.contains("members") ? &call.params["members"] : nullptr;
    // A room needs one to seven members; a missing list is refused like an empty one.
    if (!members || !members->is_array() || members->empty() || members->size() > kMaxRoomMembers) refuse_params();
    json paths = json::array();
    for (const auto& id : *members) {
      if (!id.is_string()) refuse_params();
      // Clients name members by id, while the room stores their paths. An unknown id refuses the
      // call before the room is added.
      paths.push_back(agent_of(team, id.get<std::string>())["path"]);
    }
    json room = {{"id", "room-" + random_uuid().substr(0, 8)},
                 {"name", name},
                 {"participantPaths", paths},
                 {"messages", json::array()}};
    team.team["rooms"].push_back(room);
    return json{{"room", {{"id", room["id"]}}}};
  });
}

std::size_t limit_param(const json& params) {
  if (!params.contains("limit")) return kRoomMessageLimit;
  const long long limit = integer_param(params, "limit");
  // Zero and negatives are refused before the cast, which would turn -1 into a huge size. There is
  // no upper bound: a limit of 100 simply returns all that is stored.
  if (limit < 1) refuse_params();
  return static_cast<std::size_t>(limit);
}

json read_room(const LegacyCall& call) {
  TeamCall team = team_of(call);
  // A closed room can still be read.
  return {{"room", room_view(room_of(team), limit_param(call.params))}};
}

json post_room(const LegacyCall& call) {
  TeamCall team = team_of(call);
  return once_per_command(call, [&] {
    json& room = room_of(team);
    const std::string text = text_param(call.params, "message", 4'000);
    if (room.contains("closedAt")) fail(kEngineError, "The room is closed");
    // The counter belongs to the team, not the room: a post in one room gets "m1" and the next, in
    // another room, "m2". Trimming old messages does not free their numbers.
    const long long number = team.team.value("nextMessage", 1);
    team.team["nextMessage"] = number + 1;
    auto& messages = room["messages"];
    messages.push_back({{"id", "m" + std::to_string(number)},
                        {"sourcePath", "/root"},
                        {"content", text},
                        {"createdAt", iso_time_from_now()}});
    // The engine keeps the newest messages only.
    if (messages.size() > kRoomMessageLimit) {
      messages.erase(messages.begin(), messages.end() - static_cast<long>(kRoomMessageLimit));
    }
    return json{{"room", room_view(room, kRoomMessageLimit)}};
  });
}

json close_room(const LegacyCall& call) {
  TeamCall team = team_of(call);
  json& room = room_of(team);
  // Closing again keeps the first closing time. The room stays in the list, and post_room refuses
  // new messages by the presence of this member.
  if (!room.contains("closedAt")) room["closedAt"] = iso_time_from_now();
  return json::object();
}

}  // namespace

void add_agent_team_methods(LegacyMethodTable& table) {
  // The short function names are local to this namespace; clients reach them by these full method
  // names.
  table["session.agents.list"] = list;
  table["session.agents.spawn"] = spawn;
  table["session.agents.message"] = message;
  table["session.agents.interrupt"] = interrupt;
  table["session.agent-rooms.create"] = create_room;
  table["session.agent-rooms.read"] = read_room;
  table["session.agent-rooms.post"] = post_room;
  table["session.agent-rooms.close"] = close_room;
}

}  // namespace tavo::fake_engine
