// The company mailbox: the bound connections, the receiver's prerequisites
// and the commands that bind, enable, pause, sync and unbind a mailbox. Every
// change names the revision it read; "bind" checks the password.
#include <algorithm>

#include "jsonrpc/rpc_params.hpp"
#include "legacy/connections_scenario.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// The only password the stand-in mail server accepts.
constexpr const char* kMailPassword = "app-password-1";

bool offline(const LegacyEngine& engine) { return connections_flag(engine, "deskOffline", false); }

// Both values are discarded; the calls are made only for the checks string_param does on them.
void check_scope(const json& params) {
  string_param(params, "profileId");
  string_param(params, "spaceId");
}

std::string lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

json list(const LegacyCall& call) {
  check_scope(call.params);
  return {{"connections", connections_of(call.engine).mail_connections}, {"offline", offline(call.engine)}};
}

json runtime(const LegacyCall& call) {
  check_scope(call.params);
  // Any scripted text other than "ready" is passed on unchanged as the reason.
  const auto status = connections_text(call.engine, "mailRuntime", "ready");
  if (status == "ready") return {{"ready", true}};
  return {{"ready", false}, {"reason", status}};
}

// Answers a pointer into the array itself, so callers can change the entry in place. It stops
// being valid once the array grows or loses an entry. Null means that nothing matched.
json* find_connection(json& connections, const std::function<bool(const json&)>& match) {
  for (auto& connection : connections) {
    if (match(connection)) return &connection;
  }
  return nullptr;
}

void check_revision(const json& input, long long revision) {
  // A missing expectedRevision reads as -1, which matches no revision made here, since they start
  // at 0 and only grow. Leaving it out is therefore refused like a stale one.
  if (input.value("expectedRevision", -1LL) != revision) fail(-32009, "mailbox changed; refresh and try again");
}

// Creates a mailbox record or rebinds the one with the same address. Every check runs before the
// counter or the list is touched, so a refused bind leaves no trace and uses up no id.
json bind(LegacyEngine& engine, const json& input) {
  auto& state = connections_of(engine);
  const auto mailbox = lower(input.value("mailbox", ""));
  if (mailbox.find('@') == std::string::npos) refuse_params();
  if (input.value("password", "") != kMailPassword) fail(-32011, "the mail server refused the password");
  auto* existing = find_connection(state.mail_connections, [&](const json& c) { return c["mailbox"] == mailbox; });
  // A new mailbox has to be bound with revision 0 and is stored with 1; rebinding one at revision
  // 4 needs 4 and stores 5.
  check_revision(input, existing ? (*existing)["revision"].get<long long>() : 0);
  json record = existing ? *existing : json{{"id", "mail-" + std::to_string(++state.mail_count)}, {"revision", 0}};
  // update() overwrites only the keys named here, so a rebound record keeps its id, its revision
  // until the increment below, and a lastSyncAt from an earlier sync. It also becomes paused again
  // and needs a "start".
  record.update({{"mailbox", mailbox},
                 {"provider", "custom"},
                 {"transport", "imap-smtp"},
                 {"servers", input.value("servers", json::object())},
                 {"ownership", input.value("ownership", "personal")},
                 {"ownerMemberId", "member-me"},
                 {"projectId", input.value("projectId", "")},
                 {"mainBotId", input.value("mainBotId", "")},
                 {"receiverMode", "local"},
                 {"local", true},
                 {"paused", true},
                 {"phase", "paused"},
                 {"pendingCount", 0},
                 {"checks", {{"list", true}, {"body", "empty-inbox"}, {"sending", true}}},
                 {"needsRebind", false},
                 {"allowReplies", input.value("allowReplies", false)}});
  record["revision"] = record["revision"].get<long long>() + 1;
  if (existing)
    *existing = record;
  else
    state.mail_connections.push_back(record);
  return {{"connection", record}};
}

json change(LegacyEngine& engine, const std::string& operation, const json& input) {
  auto& connections = connections_of(engine).mail_connections;
  const auto id = input.value("id", "");
  auto* connection = find_connection(connections, [&](const json& c) { return c["id"] == id; });
  if (!connection) fail(-32004, "mailbox connection not found");
  check_revision(input, (*connection)["revision"].get<long long>());
  if (operation == "remove") {
    // Erasing invalidates `connection`, so this branch returns at once and answers with the id
    // copied from the input.
    connections.erase(
        std::remove_if(connections.begin(), connections.end(), [&](const json& c) { return c["id"] == id; }),
        connections.end());
    return {{"removed", id}};
  }
  auto& record = *connection;
  if (operation == "start") record["paused"] = false;
  if (operation == "pause") record["paused"] = true;
  // A sync leaves `paused` as it was: a paused mailbox gets a new time and a new revision but
  // stays in phase "paused".
  if (operation == "sync") record["lastSyncAt"] = now_ms();
  // The phase is derived from `paused` on every change, so the two fields cannot drift apart.
  record["phase"] = record["paused"].get<bool>() ? "paused" : "connected";
  record["revision"] = record["revision"].get<long long>() + 1;
  return {{"connection", record}};
}

json command(const LegacyCall& call) {
  check_scope(call.params);
  const auto operation = string_param(call.params, "operation");
  const json input = call.params.value("input", json::object());
  if (!input.is_object()) refuse_params();
  // Checked ahead of once_per_key, so an offline refusal never reaches the callback that changes a
  // mailbox.
  if (offline(call.engine)) fail(-32020, "offline copy; reconnect to Desk");
  return once_per_key(call.engine, input, [&] {
    if (operation == "bind") return bind(call.engine, input);
    if (operation == "start" || operation == "pause" || operation == "sync" || operation == "remove")
      return change(call.engine, operation, input);
    fail(-32602, "unknown mail command");
  });
}

}  // namespace

void add_mail_methods(LegacyMethodTable& table) {
  table["mail.connections.list"] = list;
  table["mail.runtime.status"] = runtime;
  table["mail.command"] = command;
}

}  // namespace tavo::fake_engine
