// `desk.taskbus.request`: the company Desk's task bus by `operation`, over
// an in-memory Desk. Writes check the revision they read, and a repeated
// `requestKey` answers the first outcome; administrator-only operations are
// refused to other members.
#include "jsonrpc/rpc_params.hpp"
#include "legacy/connections_scenario.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

bool offline(const LegacyEngine& engine) { return connections_flag(engine, "deskOffline", false); }

// Returns a reference into the list, so callers edit the stored record itself. The first entry
// with the id wins, and an unknown id ends the request through fail.
json& item(json& list, const std::string& id, const char* what) {
  for (auto& entry : list) {
    if (entry.value("id", "") == id) return entry;
  }
  fail(-32004, std::string(what) + " not found");
}

// A caller that omits expectedRevision is refused, since the -1 it reads as matches no record
// counted from 0. Of two writers who both read revision 3, the first raises it to 4 and the second
// fails here.
void check_revision(const json& record, const json& input) {
  if (record.value("revision", 0LL) != input.value("expectedRevision", -1LL))
    fail(-32009, "changed elsewhere; refresh");
}

void bump(json& record) { record["revision"] = record.value("revision", 0LL) + 1; }

// An empty string is refused like a missing one, so this suits required fields only; optional ones
// are read with input.value.
std::string text(const json& input, const char* name) {
  const auto* value = input.contains(name) ? &input[name] : nullptr;
  if (!value || !value->is_string() || value->get<std::string>().empty())
    fail(-32602, std::string(name) + " is required");
  return value->get<std::string>();
}

// The JSON library keeps object keys sorted by default, so equal bodies give equal text and equal
// hashes. std::hash may differ between builds, so the value is fit for comparison within one run,
// not for storing.
std::string content_hash(const json& body) { return std::to_string(std::hash<std::string>{}(body.dump())); }

// The id comes from the length of the task's own trail: event-100 for the first entry, event-101
// for the next. It is unique within a task as long as entries are only appended, but not across
// tasks.
void add_event(json& desk, const std::string& task_id, const std::string& action, const std::string& detail) {
  auto& events = desk["events"][task_id];
  if (events.is_null()) events = json::array();
  events.push_back({{"id", "event-" + std::to_string(events.size() + 100)},
                    {"action", action},
                    {"actor", "agent-main"},
                    {"detail", detail}});
}

json read(LegacyEngine& engine, const std::string& operation, const json& input) {
  auto& desk = connections_of(engine).desk;
  // Reads are still answered while the desk is offline, and most carry this flag so the caller can
  // tell; request refuses writes in that state.
  const bool copy = offline(engine);
  if (operation == "directory") return {{"me", desk["me"]}, {"agents", desk["agents"]}, {"offline", copy}};
  if (operation == "identity") return {{"admin", desk["admin"]}, {"memberId", desk["memberId"]}, {"offline", copy}};
  if (operation == "members.list") return {{"members", desk["members"]}, {"offline", copy}};
  if (operation == "projects.list") return {{"projects", desk["projects"]}, {"offline", copy}};
  if (operation == "tasks.list") {
    json tasks = json::array();
    for (const auto& task : desk["tasks"]) {
      if (task["projectId"] == text(input, "projectId")) tasks.push_back(task);
    }
    return {{"tasks", tasks}, {"offline", copy}};
  }
  if (operation == "tasks.get") {
    const auto id = text(input, "taskId");
    return {{"task", item(desk["tasks"], id, "task")},
            {"results", desk["results"].value(id, json::array())},
            {"events", desk["events"].value(id, json::array())}};
  }
  // What is left is outbox.list, the one name in is_read without a branch above. A read added
  // there without its own branch would be answered with messages.
  json messages = json::array();
  for (auto& message : desk["outbox"]) {
    if (message["taskId"] != text(input, "taskId")) continue;
    // Sending moves on by itself, one step per look.
    if (message["state"] == "sending") {
      message["state"] = "sent";
      message["receipt"] = {{"evidence", "250 2.0.0 accepted"}};
    }
    // This comes after the sending step so that a message takes one step per listing: a queued one
    // shows as sending first and as sent with a receipt the next time. In the reverse order it
    // would jump straight to sent. The revision is not raised, so a late cancel fails on the state
    // and not on the revision.
    if (message["state"] == "queued") message["state"] = "sending";
    messages.push_back(message);
  }
  return {{"messages", messages}};
}

// Goes by the desk's own admin flag; nothing in the request's input can grant the right.
void require_admin(const json& desk) {
  if (!desk["admin"].get<bool>()) fail(-32003, "Only a company administrator can do this.");
}

// The task is a reference into the desk, and add_event may insert a key beside it. That is
// harmless because inserting into a JSON object does not move its other values.
json write_task(json& desk, const std::string& operation, const json& input) {
  auto& task = item(desk["tasks"], text(input, "taskId"), "task");
  check_revision(task, input);
  const auto id = task["id"].get<std::string>();
  if (operation == "tasks.accept" || operation == "tasks.reject") {
    if (task["state"] != "review") fail(-32009, "task is not in review");
    // Only a rejection needs a note. It sends the task back to open, where acceptance ends it as
    // done.
    if (operation == "tasks.reject" && input.value("note", "").empty()) fail(-32602, "note is required");
    task["state"] = operation == "tasks.accept" ? "done" : "open";
  } else if (operation == "tasks.release") {
    task["state"] = "waiting_verification";
    task["releaseVersion"] = text(input, "releaseVersion");
    task["verificationSteps"] = input.value("verificationSteps", "");
  } else {
    // Called just for its check: tasks.close, the operation that ends up here, must give a reason.
    // The note itself goes into the trail below.
    text(input, "note");
    task["state"] = "done";
  }
  bump(task);
  add_event(desk, id, operation, input.value("note", ""));
  return {{"task", task}};
}

// A message goes from draft to queued on confirm, and listing the outbox carries it on to sending
// and sent. Cancelling works up to queued. Resolving is for a message in the unknown state, which
// none of these operations sets, and needs evidence for the outcome.
json write_outbox(LegacyEngine& engine, json& desk, const std::string& operation, const json& input) {
  if (operation == "outbox.draft") {
    const json body = {{"subject", text(input, "subject")},
                       {"from", "ops@northwind.example"},
                       {"to", input.value("to", json::array())},
                       {"body", text(input, "body")}};
    // Messages and tasks share this counter, so a number is not used for both. From a count of 0
    // the first id is message-2, and a task created next becomes task-3.
    json message = {{"id", "message-" + std::to_string(++connections_of(engine).desk_count + 1)},
                    {"taskId", text(input, "taskId")},
                    {"state", "draft"},
                    {"body", body},
                    {"contentHash", content_hash(body)},
                    {"revision", 1},
                    {"receipt", nullptr}};
    desk["outbox"].push_back(message);
    return {{"message", message}};
  }
  auto& message = item(desk["outbox"], text(input, "messageId"), "message");
  check_revision(message, input);
  const auto state = message["state"].get<std::string>();
  if (operation == "outbox.confirm") {
    // The hash binds the confirmation to the text the caller saw. Leaving it out reads as empty
    // and is refused like a wrong one.
    if (state != "draft" || message["contentHash"] != input.value("contentHash", ""))
      fail(-32009, "draft changed; review it again");
    message["state"] = "queued";
  } else if (operation == "outbox.cancel") {
    if (state != "draft" && state != "queued") fail(-32009, "message can no longer be cancelled");
    message["state"] = "cancelled";
  } else {
    const auto outcome = text(input, "outcome");
    if (state != "unknown" || (outcome != "sent" && outcome != "failed"))
      fail(-32009, "message outcome is already known");
    message["state"] = outcome;
    message["receipt"] = {{"evidence", text(input, "evidence")}};
  }
  bump(message);
  return {{"message", message}};
}

json write(LegacyEngine& engine, const std::string& operation, const json& input) {
  auto& desk = connections_of(engine).desk;
  // Saves a new project as well as an existing one. The new one starts at revision 0, so the
  // caller must expect 0 and gets 1 back. Grants are replaced whole: a map left out of the input
  // is stored as empty, not kept.
  if (operation == "projects.save") {
    require_admin(desk);
    const auto id = text(input, "id");
    json* project = nullptr;
    for (auto& entry : desk["projects"]) {
      if (entry["id"] == id) project = &entry;
    }
    if (!project) project = &desk["projects"].emplace_back(json{{"id", id}, {"revision", 0}});
    check_revision(*project, input);
    (*project)["name"] = text(input, "name");
    (*project)["grants"] = input.value("grants", json::object());
    (*project)["memberGrants"] = input.value("memberGrants", json::object());
    bump(*project);
    return {{"project", *project}};
  }
  if (operation == "members.save") {
    require_admin(desk);
    auto& member = item(desk["members"], text(input, "memberId"), "member");
    check_revision(member, input);
    member["name"] = text(input, "name");
    member["role"] = text(input, "role");
    member["state"] = text(input, "state");
    bump(member);
    return {{"member", member}};
  }
  if (operation == "tasks.create") {
    auto& state = connections_of(engine);
    // The flag is set before failing, so only the first create is refused and a retry goes
    // through. Nothing has been stored by then.
    if (connections_flag(engine, "failFirstCreate", false) && !state.create_failed) {
      state.create_failed = true;
      fail(-32050, "Desk is busy; try again");
    }
    const auto worker = text(input, "targetAgentId");
    if (worker == text(input, "reviewerId")) fail(-32602, "the reviewer must differ from the worker");
    json task = {{"id", "task-" + std::to_string(++connections_of(engine).desk_count + 1)},
                 {"projectId", text(input, "projectId")},
                 {"kind", "task"},
                 {"workType", input.value("workType", "code")},
                 {"title", text(input, "title")},
                 {"body", input.value("body", "")},
                 {"state", "open"},
                 {"targetAgentId", worker},
                 {"revision", 1}};
    desk["tasks"].push_back(task);
    // The direct lookup of reviewerId relies on the comparison above having checked it through
    // text; on a const object, a missing key would be undefined behaviour. The reviewer is
    // recorded in this event alone, not in the task.
    add_event(desk, task["id"], "created", "reviewer " + input["reviewerId"].get<std::string>());
    return {{"task", task}};
  }
  // The create branch must stay above this line: write_task looks up an existing taskId, which a
  // new task does not have.
  if (operation.starts_with("tasks.")) return write_task(desk, operation, input);
  return write_outbox(engine, desk, operation, input);
}

bool is_read(const std::string& operation) {
  return operation == "directory" || operation == "identity" || operation == "members.list" ||
         operation == "projects.list" || operation == "tasks.list" || operation == "tasks.get" ||
         operation == "outbox.list";
}

// Whatever passes here must have a branch in write or its helpers. Their last branches test no
// name, so an extra tasks name would act as a close and an extra outbox name as a resolve.
bool is_write(const std::string& operation) {
  static const std::set<std::string> writes = {"projects.save",  "members.save",  "tasks.create",  "tasks.accept",
                                               "tasks.reject",   "tasks.release", "tasks.close",   "outbox.draft",
                                               "outbox.confirm", "outbox.cancel", "outbox.resolve"};
  return writes.contains(operation);
}

// The profile and space are required but do not choose the desk, which belongs to the engine. An
// unknown operation is reported as such even while offline, because that check comes before the
// offline one.
json request(const LegacyCall& call) {
  string_param(call.params, "profileId");
  string_param(call.params, "spaceId");
  const auto operation = string_param(call.params, "operation");
  const json input = call.params.value("input", json::object());
  if (!input.is_object()) refuse_params();
  if (is_read(operation)) return read(call.engine, operation, input);
  if (!is_write(operation)) fail(-32602, "unknown task bus operation");
  if (offline(call.engine)) fail(-32020, "offline copy; reconnect to Desk");
  // The whole write runs under the key, so a repeated create adds no second task and a repeated
  // edit does not fail on the revision its first run raised. Reads stay outside, since each
  // listing of the outbox has to move messages on.
  return once_per_key(call.engine, input, [&] { return write(call.engine, operation, input); });
}

}  // namespace

void add_desk_taskbus_methods(LegacyMethodTable& table) { table["desk.taskbus.request"] = request; }

}  // namespace tavo::fake_engine
