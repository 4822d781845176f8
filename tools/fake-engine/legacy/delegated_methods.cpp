// Questions and approvals that delegated work (another agent, an external
// coding session) raises through a conversation, and their four reply
// methods. Each request is answered once; a second answer is refused.
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/command_receipts.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// `request` also serves as the first half of the key under which an open request is stored.
struct Family {
  const char* request;   // the request event
  const char* resolved;  // the event that closes it
  const char* id_key;
};

// add_delegated_methods picks these by position, so a reordering must be made there too.
const Family kFamilies[] = {
    {"agent.question.request", "agent.question.resolved", "questionId"},
    {"external.question.request", "external.question.resolved", "questionId"},
    {"agent.approval.request", "agent.approval.resolved", "approvalId"},
    {"external.approval.request", "external.approval.resolved", "approvalId"},
};

// The method is part of the key, so the same id can be open in several families. The newline ends
// the method name, which lets open_delegated_requests match it whole by prefix.
std::string key_of(const std::string& method, const std::string& id) { return method + "\n" + id; }

// The handler keeps a reference to the family, so it must be given an element of the static table
// and not a temporary. A repeat with the same command id gets the first answer when durable
// commands are announced; otherwise it finds the request gone and is refused.
LegacyHandler reply_to(const Family& family) {
  return [&family](const LegacyCall& call) {
    return once_per_command(call, [&] {
      const std::string id = string_param(call.params, family.id_key);
      const std::string session_id = string_param(call.params, "sessionId");
      const std::string turn_id = string_param(call.params, "turnId");
      auto& open = call.engine.state.delegated;
      const auto found = open.find(key_of(family.request, id));
      // Knowing the id is not enough: session and turn must match the stored request too, and a
      // mismatch gets the same message as an unknown id.
      if (found == open.end() || found->second.value("sessionId", "") != session_id ||
          found->second.value("turnId", "") != turn_id) {
        fail(kInvalidParams, "No such request is waiting");
      }
      // The request is closed before the event goes out, so it is no longer listed as open by the
      // time it is announced as resolved.
      open.erase(found);
      const bool cancelled = call.params.value("cancelled", false) == true;
      call.engine.announce(family.resolved, {{family.id_key, id},
                                             {"sessionId", session_id},
                                             {"turnId", turn_id},
                                             {"outcome", cancelled ? "cancelled" : "answered"}});
      return json::object();
    });
  };
}

}  // namespace

// Other methods, and requests whose id is missing or not a string, are passed over silently. A
// second request with the same method and id replaces the first.
void record_delegated_request(LegacyState& state, const std::string& method, const json& params) {
  for (const auto& family : kFamilies) {
    if (method != family.request) continue;
    const auto id = params.find(family.id_key);
    if (id != params.end() && id->is_string()) state.delegated[key_of(method, id->get<std::string>())] = params;
  }
}

json open_delegated_requests(const LegacyState& state, const std::string& method) {
  json out = json::array();
  // The map is sorted by key, so requests come out in the text order of their ids and not by
  // arrival: "q-10" comes before "q-2".
  for (const auto& [key, request] : state.delegated) {
    if (key.starts_with(method + "\n")) out.push_back(request);
  }
  return out;
}

void add_delegated_methods(LegacyMethodTable& table) {
  table["agent.question.reply"] = reply_to(kFamilies[0]);
  table["external.question.reply"] = reply_to(kFamilies[1]);
  table["agent.approval.reply"] = reply_to(kFamilies[2]);
  table["external.approval.reply"] = reply_to(kFamilies[3]);
}

}  // namespace tavo::fake_engine
