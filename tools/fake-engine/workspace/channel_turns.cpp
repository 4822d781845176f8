/*
 * Plays out the turns of a group channel as JSON records, with no model behind the replies. A turn
 * is added with one queued reply per responder, started, and then advanced by a timer that settles
 * one reply per tick and arms the next tick until no reply is left. The end of a turn starts the
 * next queued one unless the queue is held. Timers carry ids and a run token instead of channel
 * pointers, and starting or stopping a turn changes the token, so a late tick does nothing.
 * Callers of the public functions announce changes themselves; only the timer step announces its
 * own.
 */
#include "workspace/channel_turns.hpp"

#include <algorithm>

#include "base/iso_time.hpp"
#include "base/main_loop_timer.hpp"
#include "base/random_ids.hpp"
#include "workspace/scripted_waits.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr int kReplyMs = 300;
constexpr int kSlowReplyMs = 20000;
// Counted in bytes, so text with multi-byte characters shows fewer than 48 characters.
constexpr std::size_t kExcerptBytes = 48;
// Each seeded turn holds a user message and a reply, so 60 turns give a thread of 120 messages.
constexpr std::size_t kSeedTurns = 60;

enum class Script { kPlain, kAsk, kPass, kWake, kApprove, kFail, kSlow };

// The word a message starts with decides what its turn does.
struct ScriptWord {
  const char* prefix;
  Script script;
};

constexpr ScriptWord kScriptWords[] = {
    {"ask:", Script::kAsk},         {"pass:", Script::kPass}, {"wake:", Script::kWake},
    {"approve:", Script::kApprove}, {"fail:", Script::kFail}, {"slow:", Script::kSlow},
};

// The match is case-sensitive and only at the very start: "ask: when?" scripts a question, while
// "Ask: when?" and "please ask: x" are plain.
Script script_of(const std::string& message) {
  for (const auto& word : kScriptWords) {
    if (message.rfind(word.prefix, 0) == 0) return word.script;
  }
  return Script::kPlain;
}

// Falls back to the raw id when the space has no such colleague, so a message can still be
// labelled.
std::string name_of(const FakeSpace& space, const std::string& agent_id) {
  const FakeColleague* colleague = space.colleague(agent_id);
  return colleague ? colleague->display_name : agent_id;
}

// The pointer leads into channel.turns, so don't hold it across code that adds or removes turns.
json* turn_of(FakeChannel& channel, const std::string& turn_id) {
  for (auto& turn : channel.turns) {
    if (turn.value("id", "") == turn_id) return &turn;
  }
  return nullptr;
}

// The user's message is the one with a null agentId; colleagues' messages share the turnId but
// carry their own id. User text sits under "content" and colleague text under "text", so the two
// are not interchangeable here.
std::string user_text(const FakeChannel& channel, const std::string& turn_id) {
  for (const auto& message : channel.messages) {
    if (message.value("turnId", "") == turn_id && message["agentId"].is_null())
      return message["message"].value("content", "");
  }
  return "";
}

// Cut at a character boundary, so the excerpt stays valid UTF-8.
std::string excerpt(const std::string& text) {
  if (text.size() <= kExcerptBytes) return text;
  // Reading text[end] is in range because the text is longer than 48 bytes here. If a three-byte
  // character fills bytes 47 to 49, byte 48 is a continuation byte, so end steps back to 47 and
  // the whole character is left out.
  std::size_t end = kExcerptBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "…";
}

void add_message(FakeSpace& space, FakeChannel& channel, const std::string& turn_id, const std::string& agent_id,
                 const std::string& text) {
  channel.messages.push_back({{"id", random_uuid()},
                              {"turnId", turn_id},
                              {"agentId", agent_id},
                              {"displayName", name_of(space, agent_id)},
                              {"message", {{"role", "assistant"}, {"text", text}}}});
  channel.last_message_at = iso_time_from_now();
}

std::string reply_text(std::size_t index, const std::string& asked) {
  static const char* const kOpenings[] = {"I'll take the first part of", "Adding my view on", "One more angle on"};
  // The third opening serves every later colleague too: index 3 is clamped to 2.
  return std::string(kOpenings[std::min<std::size_t>(index, 2)]) + " “" + excerpt(asked) +
         "”: noted, I will follow up.";
}

// A member that was not asked, for a colleague to wake.
std::string bystander(const FakeChannel& channel, const json& replies) {
  // Picks the first member, in member order, without a reply in this turn. The result is empty
  // when the whole group is already replying.
  for (const auto& member : channel.member_ids) {
    const bool replying =
        std::any_of(replies.begin(), replies.end(), [&](const json& r) { return r.value("agentId", "") == member; });
    if (!replying) return member;
  }
  return "";
}

// What one colleague does in its turn.
void reply_once(WorkspaceEngine& engine, FakeSpace& space, FakeChannel& channel, json& turn, std::size_t index) {
  json& reply = turn["replies"][index];
  const std::string agent = reply.value("agentId", "");
  const std::string turn_id = turn.value("id", "");
  const std::string asked = user_text(channel, turn_id);
  const Script script = script_of(asked);
  // Woken colleagues are appended to the same array, so they are left out to find the last one the
  // user asked.
  const std::size_t asked_count = std::count_if(turn["replies"].begin(), turn["replies"].end(),
                                                [](const json& r) { return !r.contains("wokenBy"); });
  const bool first = index == 0;
  // Set before the branches, which may override it. The wake branch appends to the array that
  // reply points into, which can move its elements, so reply must not be used after that.
  reply["state"] = "completed";
  // Only the last asked colleague passes, and only if another was asked: with three asked, indexes
  // 0 and 1 answer and index 2 passes. A lone colleague answers normally.
  if (script == Script::kPass && index + 1 == asked_count && asked_count > 1 &&
      engine.announces("workspace.channel-pass.v1")) {
    reply["state"] = "passed";
    reply["passedBy"] = "prefilter";
    reply["passReason"] = "role_unrelated";
    return;
  }
  // A failed reply leaves no message, and the colleagues after it still take their turns.
  if (script == Script::kFail && first) {
    reply["state"] = "failed";
    return;
  }
  // The asking reply counts as completed, so the turn doesn't wait for the user. The question
  // lives on in channel.questions until take_question removes it.
  if (script == Script::kAsk && first && engine.announces("workspace.user-interaction.v1")) {
    add_message(space, channel, turn_id, agent, "Before I start, one question for you.");
    channel.questions.push_back({{"agentId", agent},
                                 {"displayName", name_of(space, agent)},
                                 {"conversation",
                                  {{"pendingQuestion",
                                    {{"id", random_uuid()},
                                     {"question", "Which launch date should we plan for?"},
                                     {"options", {"Friday", "Next Monday"}},
                                     {"reason", "explicit"}}},
                                   {"resumeAdmission", {{"allowed", true}}}}}});
    return;
  }
  if (script == Script::kWake && first && engine.announces("workspace.local-channels.peer.v1")) {
    const std::string other = bystander(channel, turn["replies"]);
    if (!other.empty()) {
      add_message(space, channel, turn_id, agent, "I'll ask " + name_of(space, other) + " to add the numbers.");
      // The new reply is queued at the end, so the following step finds it like any other. Its
      // index is not 0, so it gets an ordinary answer and wakes nobody else.
      turn["replies"].push_back(
          {{"agentId", other}, {"displayName", name_of(space, other)}, {"state", "queued"}, {"wokenBy", agent}});
      return;
    }
  }
  // No return here: the approval card is added and the colleague still posts its normal reply.
  if (script == Script::kApprove && first) {
    json approval = scripted_approval(space, agent, "extension_call", "publish_note");
    approval["channelId"] = channel.id;
    channel.approvals.push_back(approval);
  }
  add_message(space, channel, turn_id, agent, reply_text(index, asked));
}

// Finds the first unsettled reply and stores its position in index. Replies settle from the front,
// so a running one comes before those still queued. On null, index equals the number of replies.
json* running_reply(json& turn, std::size_t& index) {
  auto& replies = turn["replies"];
  for (index = 0; index < replies.size(); ++index) {
    const std::string state = replies[index].value("state", "");
    if (state == "running" || state == "queued") return &replies[index];
  }
  return nullptr;
}

// Declared early because step and schedule_step call each other, through the timer.
void schedule_step(WorkspaceEngine& engine, const FakeSpace& space, const FakeChannel& channel,
                   const std::string& turn_id);

void finish_turn(WorkspaceEngine& engine, FakeSpace& space, FakeChannel& channel, json& turn) {
  turn["state"] = "completed";
  // The channel must leave "running" before start_next_queued, whose loop does nothing while a
  // turn runs.
  channel.state = "idle";
  channel.running_turn.clear();
  if (!channel.queue_needs_resume) start_next_queued(engine, space, channel);
}

// Handles one timer tick: settles the current reply, then marks the next one running or finishes
// the turn. Space and channel are looked up again by id, since either may have gone while the
// timer was pending.
void step(WorkspaceEngine& engine, const std::string& workspace_id, const std::string& channel_id,
          const std::string& turn_id, int token) {
  FakeSpace* space = engine.workspace.space(workspace_id);
  FakeChannel* channel = space ? space->channels.find(channel_id) : nullptr;
  // A stopped or replaced turn falls silent.
  if (!channel || channel->run_token != token || channel->running_turn != turn_id) return;
  json* turn = turn_of(*channel, turn_id);
  if (!turn) return;
  std::size_t index = 0;
  if (running_reply(*turn, index)) reply_once(engine, *space, *channel, *turn, index);
  // Searched afresh after reply_once, because that call may have appended a woken colleague.
  if (json* next = running_reply(*turn, index)) {
    (*next)["state"] = "running";
    schedule_step(engine, *space, *channel, turn_id);
  } else {
    finish_turn(engine, *space, *channel, *turn);
  }
  channel->revision += 1;
  engine.announce_change(workspace_id);
}

void schedule_step(WorkspaceEngine& engine, const FakeSpace& space, const FakeChannel& channel,
                   const std::string& turn_id) {
  // The delay applies to every reply of the turn, so two colleagues on a "slow:" message take 40
  // seconds together.
  const int delay = script_of(user_text(channel, turn_id)) == Script::kSlow ? kSlowReplyMs : kReplyMs;
  WorkspaceEngine* context = &engine;
  // The token is copied now and compared in step, which is how a tick armed for an earlier run is
  // recognised. The engine is held by plain pointer and has to outlive the timer.
  run_after(delay, [context, workspace_id = space.workspace_id, channel_id = channel.id, turn_id,
                    token = channel.run_token] { step(*context, workspace_id, channel_id, turn_id, token); });
}

}  // namespace

// Only records the message and turn; no timer is armed. Even with queued false the replies begin
// as "queued", and start_turn is what sets the first one running.
void add_turn(FakeSpace& space, FakeChannel& channel, const std::string& turn_id, const std::string& message,
              const std::vector<std::string>& responders, bool queued) {
  channel.messages.push_back({{"id", random_uuid()},
                              {"turnId", turn_id},
                              {"agentId", nullptr},
                              {"displayName", "You"},
                              {"message", {{"role", "user"}, {"content", message}}}});
  channel.last_message_at = iso_time_from_now();
  json replies = json::array();
  for (const auto& agent : responders)
    replies.push_back({{"agentId", agent}, {"displayName", name_of(space, agent)}, {"state", "queued"}});
  channel.turns.push_back(
      {{"id", turn_id}, {"state", queued ? "queued" : "running"}, {"origin", "user"}, {"replies", replies}});
}

void start_turn(WorkspaceEngine& engine, const FakeSpace& space, FakeChannel& channel, const std::string& turn_id) {
  json* turn = turn_of(channel, turn_id);
  if (!turn) return;
  (*turn)["state"] = "running";
  std::size_t index = 0;
  json* first = running_reply(*turn, index);
  // The channel state is left alone, so start_next_queued can go straight on to the next waiting
  // turn.
  if (!first) {
    // A note to nobody: saved, and nobody replies.
    (*turn)["state"] = "completed";
    return;
  }
  (*first)["state"] = "running";
  channel.state = "running";
  channel.running_turn = turn_id;
  // Must come before schedule_step, which copies the token into the timer.
  channel.run_token += 1;
  schedule_step(engine, space, channel, turn_id);
}

void start_next_queued(WorkspaceEngine& engine, const FakeSpace& space, FakeChannel& channel) {
  // Usually starts one turn, since start_turn then sets the channel to "running". Turns without
  // responders complete at once, so the loop passes over them until one runs or the queue is
  // empty.
  while (!channel.queue.empty() && channel.state != "running") {
    const std::string next = channel.queue.front();
    channel.queue.erase(channel.queue.begin());
    start_turn(engine, space, channel, next);
  }
}

void stop_turn(FakeChannel& channel, bool queue_usable) {
  // Makes the pending tick stale; without it, the tick would rely on running_turn alone to be
  // turned away.
  channel.run_token += 1;
  if (json* turn = turn_of(channel, channel.running_turn)) {
    (*turn)["state"] = "cancelled";
    // Replies already completed, passed or failed keep their state, and their messages stay in the
    // thread.
    for (auto& reply : (*turn)["replies"]) {
      const std::string state = reply.value("state", "");
      if (state == "running" || state == "queued") reply["state"] = "interrupted";
    }
  }
  channel.running_turn.clear();
  channel.state = "cancelled";
  channel.queue_needs_resume = queue_usable && !channel.queue.empty();
  channel.revision += 1;
}

// Waiting turns already have their message in the thread, so both the turn and its messages go.
// The queue is cleared only after the loop that reads it.
void drop_queued_turns(FakeChannel& channel) {
  for (const auto& id : channel.queue) {
    auto& turns = channel.turns;
    turns.erase(std::remove_if(turns.begin(), turns.end(), [&](const json& t) { return t.value("id", "") == id; }),
                turns.end());
    auto& messages = channel.messages;
    messages.erase(
        std::remove_if(messages.begin(), messages.end(), [&](const json& m) { return m.value("turnId", "") == id; }),
        messages.end());
  }
  channel.queue.clear();
  channel.queue_needs_resume = false;
}

bool has_question(const FakeChannel& channel, const std::string& agent_id) {
  return std::any_of(channel.questions.begin(), channel.questions.end(),
                     [&](const json& q) { return q.value("agentId", "") == agent_id; });
}

// Both ids must match, so an answer to a question that has since been replaced returns false and
// removes nothing.
bool take_question(FakeChannel& channel, const std::string& agent_id, const std::string& question_id) {
  auto& list = channel.questions;
  const auto it = std::find_if(list.begin(), list.end(), [&](const json& q) {
    return q.value("agentId", "") == agent_id && q["conversation"]["pendingQuestion"].value("id", "") == question_id;
  });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

std::vector<std::string> with_mentions(const FakeSpace& space, const FakeChannel& channel, const std::string& message,
                                       std::vector<std::string> responders) {
  // Additions follow member order, not the order in the text: with members a, b, c, responders {b}
  // and a message naming C and then A, the result is b, a, c.
  for (const auto& member : channel.member_ids) {
    const bool chosen = std::find(responders.begin(), responders.end(), member) != responders.end();
    if (!chosen && message.find("@" + name_of(space, member)) != std::string::npos) responders.push_back(member);
  }
  return responders;
}

void seed_channels(FakeSpace& space) {
  std::vector<std::string> members;
  for (const auto& colleague : space.colleagues) {
    if (colleague.kind == "colleague") members.push_back(colleague.agent_id);
  }
  // A group needs two colleagues; with fewer, no channel is seeded.
  if (members.size() < 2) return;
  FakeChannel channel;
  channel.id = random_uuid();
  channel.name = "Launch crew";
  channel.member_ids = members;
  channel.created_at = iso_time_from_now(-86'400);
  for (std::size_t n = 1; n <= kSeedTurns; ++n) {
    const std::string turn_id = random_uuid();
    // Rotates through the members: with three, turn 1 goes to members[1], turn 2 to members[2] and
    // turn 3 to members[0].
    const std::string agent = members[n % members.size()];
    add_turn(space, channel, turn_id, "Status check " + std::to_string(n), {agent}, false);
    // add_turn leaves the turn "running" with a queued reply. Both are settled by hand, since
    // start_turn is not called and no timer will do it.
    channel.turns.back()["state"] = "completed";
    channel.turns.back()["replies"][0]["state"] = "completed";
    add_message(space, channel, turn_id, agent, "Status " + std::to_string(n) + ": on track.");
  }
  space.channels.channels.push_back(std::move(channel));
}

}  // namespace tavo::fake_engine
