/*
 * Serves the group channel methods: listing, creating and updating groups, sending and answering
 * messages, and handling the queue. Handlers find the current space and channel, check parameters
 * through helpers that refuse bad input, change the stored channel, raise its revision, announce
 * the change and return JSON. Sends and answers meet in one admission step, which hands the turn
 * to the reply timers or puts it in the queue. Two revisions are kept: one for the list of groups
 * and one for each conversation. Receipts keyed by request id let a repeated send be answered
 * without starting a second turn.
 */
#include "workspace/channels.hpp"

#include <algorithm>

#include "base/iso_time.hpp"
#include "workspace/channel_turns.hpp"
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr const char* kChannels = "workspace.local-channels.v1";
constexpr const char* kQueue = "workspace.channel-queue.v1";
constexpr const char* kAutonomy = "workspace.channel-autonomy.v1";
constexpr const char* kQuestions = "workspace.user-interaction.v1";
// Counts waiting turns only; the running turn has already left the queue.
constexpr std::size_t kQueueLimit = 5;
constexpr std::size_t kMaxMessageUnits = 4000;
constexpr std::size_t kMaxNameUnits = 80;
// Both the default and the only cooldown that check_autonomy accepts.
constexpr int kCooldownMs = 600000;

// Lengths count UTF-16 code units, as the desktop does.
std::size_t utf16_units(const std::string& text) {
  std::size_t units = 0;
  for (const unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) units += 1;
    if (byte >= 0xF0) units += 1;
  }
  return units;
}

// Accepts 1 to 256 ASCII letters, digits, underscores and hyphens. The three reserved words would
// pass that character test, so they are named; they have a special meaning as keys of JavaScript
// objects.
bool valid_id(const std::string& id) {
  if (id.empty() || id.size() > 256 || id == "__proto__" || id == "constructor" || id == "prototype") return false;
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

std::string checked_name(const MethodCall& call) {
  const std::string name = trimmed(string_param(call, "name"));
  // The cast matters where char is signed: bytes of non-ASCII characters would be negative and
  // count as control characters.
  const bool controls =
      std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  if (name.empty() || utf16_units(name) > kMaxNameUnits || controls) refuse("channel_name_invalid");
  return name;
}

// Returns the ids in the order given. An empty array is allowed, but a missing list, an entry that
// is not a string or a repeated id is refused. The code relies on refuse not returning, since
// value is dereferenced right after the check.
std::vector<std::string> id_list(const MethodCall& call, const char* name) {
  const auto value = call.params.find(name);
  if (value == call.params.end() || !value->is_array()) refuse("parameters_invalid", kInvalidParams);
  std::vector<std::string> ids;
  for (const auto& entry : *value) {
    if (!entry.is_string()) refuse("parameters_invalid", kInvalidParams);
    const std::string id = entry.get<std::string>();
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) refuse("parameters_invalid", kInvalidParams);
    ids.push_back(id);
  }
  return ids;
}

// New members must be active colleagues; members the group already has may
// stay after they were archived.
std::vector<std::string> checked_members(const MethodCall& call, const FakeSpace& space, const FakeChannel* current) {
  const auto ids = id_list(call, "memberIds");
  for (const auto& id : ids) {
    const FakeColleague* colleague = space.colleague(id);
    // On creation current is null, so nobody counts as kept and every member must be active. An id
    // the space doesn't know is refused even if the group already lists it.
    const bool kept =
        current && std::find(current->member_ids.begin(), current->member_ids.end(), id) != current->member_ids.end();
    if (!colleague || colleague->kind != "colleague" || (colleague->state != "active" && !kept))
      refuse("channel_member_invalid");
  }
  return ids;
}

// Stands in for a channel whose autonomy was never set. Its fields have to stay within what
// check_autonomy accepts, so a client can send the object back unchanged.
json default_autonomy() {
  return {{"schemaVersion", 1}, {"mode", "mention"}, {"mutedAgentIds", json::array()}, {"cooldownMs", kCooldownMs}};
}

// The last line of the thread, as the roster previews a group.
std::string preview_of(const FakeChannel& channel) {
  if (channel.messages.empty()) return "";
  const json& message = channel.messages.back()["message"];
  // Colleagues' messages keep their words under "text" and the user's under "content", so either
  // may be the last line.
  const json* text = message.contains("text")      ? &message["text"]
                     : message.contains("content") ? &message["content"]
                                                   : nullptr;
  return text && text->is_string() ? text->get<std::string>() : "";
}

// Empty values are left out instead of sent as empty strings: a group without messages has no
// "preview" and no "lastMessageAt". Autonomy appears only when that capability is announced.
json entry_of(const WorkspaceEngine& engine, const FakeChannel& channel) {
  json entry = {{"id", channel.id}, {"name", channel.name}, {"memberIds", channel.member_ids}};
  if (engine.announces(kAutonomy))
    entry["autonomy"] = channel.autonomy.is_null() ? default_autonomy() : channel.autonomy;
  entry["messageCount"] = channel.messages.size();
  if (const std::string preview = preview_of(channel); !preview.empty()) entry["preview"] = preview;
  if (!channel.created_at.empty()) entry["createdAt"] = channel.created_at;
  if (!channel.last_message_at.empty()) entry["lastMessageAt"] = channel.last_message_at;
  return entry;
}

// The revision here belongs to the list of groups, the one create and update check against.
// Messages and replies don't raise it.
json catalog_of(const WorkspaceEngine& engine, const FakeSpace& space) {
  json list = json::array();
  for (const auto& channel : space.channels.channels) list.push_back(entry_of(engine, channel));
  return {{"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"revision", space.channels.revision},
          {"channels", list}};
}

// The full state of one group, with the channel's own revision. Fields for questions and the queue
// are present only when their capabilities are announced.
json conversation_of(const WorkspaceEngine& engine, const FakeSpace& space, const FakeChannel& channel) {
  json conversation = {
      {"workspaceId", space.workspace_id},
      {"resourceGeneration", space.resource_generation},
      {"channel", entry_of(engine, channel)},
      {"revision", channel.revision},
      {"state", channel.state},
      {"messages", channel.messages},
      {"turns", channel.turns},
      {"approvals", channel.approvals},
  };
  if (engine.announces(kQuestions)) conversation["questions"] = channel.questions;
  if (engine.announces(kQueue)) {
    conversation["pendingCount"] = channel.queue.size();
    conversation["queueNeedsResume"] = channel.queue_needs_resume;
  }
  return conversation;
}

// Refuses an unknown id, so handlers can use the result without a null check. The reference points
// into the stored list, so changes made through it are kept.
FakeChannel& channel_of(const MethodCall& call, FakeSpace& space) {
  FakeChannel* channel = space.channels.find(string_param(call, "channelId"));
  if (!channel) refuse("channel_unavailable");
  return *channel;
}

// Callers raise the revision first, so a snapshot read on this announcement already shows the new
// number.
void changed(const MethodCall& call, const FakeSpace& space) { call.engine.announce_change(space.workspace_id); }

// The acceptance of a send or answer; the same request twice gets the same answer.
json acceptance(const MethodCall& call, const FakeSpace& space, const FakeChannel& channel,
                const std::string& request_id) {
  json answer = {{"workspaceId", space.workspace_id},
                 {"resourceGeneration", space.resource_generation},
                 {"channelId", channel.id},
                 {"requestId", request_id},
                 {"accepted", true}};
  if (call.engine.announces(kQueue)) {
    // Read from the queue as it stands now. Positions start at 1: with a and b waiting, b gets
    // queued true and position 2. A turn that is running or done is not in the queue and gets
    // false and 0.
    const auto at = std::find(channel.queue.begin(), channel.queue.end(), request_id);
    answer["queued"] = at != channel.queue.end();
    answer["position"] = at == channel.queue.end() ? 0 : (at - channel.queue.begin()) + 1;
  }
  return answer;
}

std::string checked_message(const MethodCall& call) {
  // Trimming comes before the length check, and it also brings a script word such as "ask:" to the
  // very start, where script_of looks for it.
  const std::string message = trimmed(string_param(call, "message"));
  if (message.empty() || utf16_units(message) > kMaxMessageUnits) refuse("parameters_invalid", kInvalidParams);
  return message;
}

// A turn starts now, or waits in the queue while replies run or a held
// queue waits for the user.
void admit_turn(const MethodCall& call, FakeSpace& space, FakeChannel& channel, const std::string& request_id,
                const std::string& message, const std::vector<std::string>& responders) {
  // Waiting turns count as busy even when nothing runs, so a new message can't overtake a held
  // queue.
  const bool busy = channel.state == "running" || !channel.queue.empty();
  if (busy && !call.engine.announces(kQueue)) refuse("channel_busy");
  // With four turns waiting a fifth is admitted; with five the next is refused. Both refusals come
  // before add_turn, so a refused message leaves no trace in the thread.
  if (busy && channel.queue.size() >= kQueueLimit) refuse("channel_queue_full");
  // The request id becomes the turn id, which is how the queue, the receipt and the turn refer to
  // each other.
  add_turn(space, channel, request_id, message, responders, busy);
  // Recorded for queued turns as well: the receipt says the message was taken in, not that anyone
  // has replied.
  channel.receipts[request_id] = "accepted";
  if (busy) {
    channel.queue.push_back(request_id);
  } else {
    start_turn(call.engine, space, channel, request_id);
  }
  channel.revision += 1;
  changed(call, space);
}

json channels_list(const MethodCall& call) { return catalog_of(call.engine, current_space(call)); }

// Serves both select and snapshot; it changes nothing in the space.
json channels_select(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  return conversation_of(call.engine, space, channel_of(call, space));
}

// The caller chooses the channel id, which is what makes a retry recognisable.
json channels_create(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const std::string id = string_param(call, "channelId");
  if (!valid_id(id)) refuse("parameters_invalid", kInvalidParams);
  const std::string name = checked_name(call);
  if (const FakeChannel* known = space.channels.find(id)) {
    // A retried creation that the Core already made is the same creation.
    const auto members = id_list(call, "memberIds");
    // Member order counts in this comparison: the same ids in another order are refused as a
    // different group.
    if (known->name != name || known->member_ids != members) refuse("channel_exists");
    return catalog_of(call.engine, space);
  }
  // A retry has to return before this check, because the first creation already raised the list
  // revision the retry was based on.
  check_revision(call, space.channels.revision);
  FakeChannel channel;
  channel.id = id;
  channel.name = name;
  // The channel is still a local object here, so a refused member leaves the stored list
  // untouched.
  channel.member_ids = checked_members(call, space, nullptr);
  channel.created_at = iso_time_from_now();
  space.channels.channels.push_back(std::move(channel));
  space.channels.revision += 1;
  changed(call, space);
  return catalog_of(call.engine, space);
}

// Checks a new autonomy object against the member list that will be stored with it, so a colleague
// can't be muted in the same update that removes it from the group.
void check_autonomy(const json& autonomy, const std::vector<std::string>& members) {
  static const std::vector<std::string> keys = {"schemaVersion", "mode", "mutedAgentIds", "pausedUntil", "cooldownMs"};
  if (!autonomy.is_object()) refuse("channel_autonomy_invalid");
  // Unknown keys are refused instead of ignored, so whatever is stored later has only the five
  // listed fields.
  for (const auto& [key, value] : autonomy.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) refuse("channel_autonomy_invalid");
  }
  // A json default lets value() return whatever type is present, or null if the key is missing. A
  // wrong type then just fails the comparisons below instead of throwing.
  const json mode = autonomy.value("mode", json());
  const json muted = autonomy.value("mutedAgentIds", json());
  // pausedUntil is the one optional field, and only its type is checked. The others must be
  // present: the cooldown has to be exactly 600000 and the mode "off" or "mention".
  const bool fits = autonomy.value("schemaVersion", json()) == 1 &&
                    autonomy.value("cooldownMs", json()) == kCooldownMs && (mode == "off" || mode == "mention") &&
                    muted.is_array() && (!autonomy.contains("pausedUntil") || autonomy["pausedUntil"].is_string());
  if (!fits) refuse("channel_autonomy_invalid");
  for (const auto& id : muted) {
    if (!id.is_string() || std::find(members.begin(), members.end(), id.get<std::string>()) == members.end()) {
      refuse("channel_autonomy_invalid");
    }
  }
}

// Validates everything before the first assignment, so a refused update changes nothing. Leaving
// autonomy out keeps the stored setting.
json channels_update(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  check_revision(call, space.channels.revision);
  const std::string name = checked_name(call);
  auto members = checked_members(call, space, &channel);
  const auto autonomy = call.params.find("autonomy");
  if (autonomy != call.params.end()) {
    // The method itself is listed under the basic channel capability, so this parameter needs its
    // own test.
    if (!call.engine.announces(kAutonomy)) refuse("parameters_invalid", kInvalidParams);
    check_autonomy(*autonomy, members);
  }
  // Name and members are fixed while replies run, but an update that repeats them unchanged may
  // still alter autonomy.
  if (channel.state == "running" && (name != channel.name || members != channel.member_ids)) refuse("channel_busy");
  channel.name = name;
  channel.member_ids = std::move(members);
  if (autonomy != call.params.end()) channel.autonomy = *autonomy;
  // Both revisions rise because name, members and autonomy appear in the conversation as well as
  // in the list.
  channel.revision += 1;
  space.channels.revision += 1;
  changed(call, space);
  return catalog_of(call.engine, space);
}

json channels_send(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  const std::string request_id = string_param(call, "requestId");
  if (!valid_id(request_id)) refuse("parameters_invalid", kInvalidParams);
  // Comes before the message and recipients are checked, so a repeat is recognised by its id alone
  // and adds no second turn.
  if (channel.receipts.count(request_id)) return acceptance(call, space, channel, request_id);
  const std::string message = checked_message(call);
  const auto recipients = id_list(call, "recipientIds");
  // An empty list is accepted: unless the text mentions a member, the message is saved as a note
  // without replies.
  for (const auto& id : recipients) {
    if (std::find(channel.member_ids.begin(), channel.member_ids.end(), id) == channel.member_ids.end()) {
      refuse("channel_member_invalid");
    }
    // A listed recipient with an open question can't take a new message; the question has to be
    // answered or removed first.
    if (has_question(channel, id)) refuse("question_pending");
  }
  admit_turn(call, space, channel, request_id, message, with_mentions(space, channel, message, recipients));
  return acceptance(call, space, channel, request_id);
}

json channels_answer(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  const std::string request_id = string_param(call, "requestId");
  if (!valid_id(request_id)) refuse("parameters_invalid", kInvalidParams);
  if (channel.receipts.count(request_id)) return acceptance(call, space, channel, request_id);
  const std::string message = checked_message(call);
  const std::string agent_id = string_param(call, "agentId");
  if (!take_question(channel, agent_id, string_param(call, "questionId"))) refuse("question_changed");
  if (channel.state == "running") refuse("channel_busy");
  // The answer becomes a new turn with the asking colleague as its only responder. Like any other
  // message, it joins the queue if turns are already waiting.
  admit_turn(call, space, channel, request_id, message, {agent_id});
  return acceptance(call, space, channel, request_id);
}

// Read-only. A request the Core never saw was not accepted.
json channels_receipt(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  const FakeChannel& channel = channel_of(call, space);
  const std::string request_id = string_param(call, "requestId");
  // Receipts are only ever written as "accepted" here, and finishing or cancelling the turn
  // doesn't change them.
  const auto known = channel.receipts.find(request_id);
  return {{"workspaceId", space.workspace_id},
          {"resourceGeneration", space.resource_generation},
          {"channelId", channel.id},
          {"requestId", request_id},
          {"state", known == channel.receipts.end() ? "rejected" : known->second}};
}

json channels_cancel(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  if (channel.state != "running") refuse("run_unavailable");
  // Raises the channel revision itself, so only the announcement is left to do. With the queue
  // capability, waiting turns stay held until resumeQueue or clearQueue.
  stop_turn(channel, call.engine.announces(kQueue));
  changed(call, space);
  return nullptr;
}

// Removes the question without adding a message or starting a turn, so the colleague can be
// written to again.
json channels_pause_question(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  if (!take_question(channel, string_param(call, "agentId"), string_param(call, "questionId")))
    refuse("question_changed");
  channel.revision += 1;
  changed(call, space);
  return nullptr;
}

json channels_resume_queue(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  if (channel.queue.empty() || channel.state == "running") refuse("channel_queue_unavailable");
  // Cleared before starting, because finish_turn checks this flag: left set, the first waiting
  // turn would run and the rest would stay held.
  channel.queue_needs_resume = false;
  start_next_queued(call.engine, space, channel);
  channel.revision += 1;
  changed(call, space);
  return conversation_of(call.engine, space, channel);
}

json channels_clear_queue(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  FakeChannel& channel = channel_of(call, space);
  if (channel.queue.empty()) refuse("channel_queue_unavailable");
  // Allowed while a turn runs: that turn's id left the queue when it started, so its messages and
  // replies are not touched.
  drop_queued_turns(channel);
  channel.revision += 1;
  changed(call, space);
  return conversation_of(call.engine, space, channel);
}

}  // namespace

// Returns null for an unknown id. The pointer leads into the list, so look it up again after
// groups are added; the reply timers do so on every step.
FakeChannel* FakeChannels::find(const std::string& id) {
  for (auto& channel : channels) {
    if (channel.id == id) return &channel;
  }
  return nullptr;
}

// The approval id comes without a channel, so each group is searched for the card. False means
// that no group holds it and nothing was changed. The turn is not affected, since the colleague
// has already replied by the time the user responds.
bool respond_channel_approval(const MethodCall& call, FakeSpace& space, const std::string& approval_id) {
  for (auto& channel : space.channels.channels) {
    auto& list = channel.approvals;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const json& card) { return card.value("id", "") == approval_id; });
    if (it == list.end()) continue;
    // Erasing is fine inside the loop, since the function returns without using the iterator
    // again.
    list.erase(it);
    channel.revision += 1;
    changed(call, space);
    return true;
  }
  return false;
}

// Pairs each method name with a capability and its handler. Update and send are listed under the
// basic capability, so the code behind them tests for autonomy and the queue itself. Insert leaves
// an entry that is already in the table as it is.
void add_channel_methods(std::map<std::string, MethodEntry>& table) {
  table.insert({
      {"workspace.channels.list", {kChannels, channels_list}},
      {"workspace.channels.select", {kChannels, channels_select}},
      {"workspace.channels.snapshot", {kChannels, channels_select}},
      {"workspace.channels.create", {kChannels, channels_create}},
      {"workspace.channels.update", {kChannels, channels_update}},
      {"workspace.channels.send", {kChannels, channels_send}},
      {"workspace.channels.answer", {kQuestions, channels_answer}},
      {"workspace.channels.receipt", {kChannels, channels_receipt}},
      {"workspace.channels.cancel", {kChannels, channels_cancel}},
      {"workspace.channels.pause-question", {kQuestions, channels_pause_question}},
      {"workspace.channels.resumeQueue", {kQueue, channels_resume_queue}},
      {"workspace.channels.clearQueue", {kQueue, channels_clear_queue}},
  });
}

}  // namespace tavo::fake_engine
