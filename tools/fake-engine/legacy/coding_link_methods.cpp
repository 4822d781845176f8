// A conversation's link to one coding session of this computer, versioned
// by a revision: a change naming another revision was written elsewhere.
#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/external_book.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Stores at most one link per conversation in the external book and guards each change with a
// revision. A set call checks the conversation, the parameter types and the expected revision,
// then removes or replaces the link, announces it and answers with the same view that get returns.
// This test decides which sessions may be a target: known sources only, no sub-agents or ephemeral
// sessions, and for "runtime" only the agent kinds "codex" and "claude".
bool linkable(const json& summary) {
  const auto source = summary.value("sourceId", "");
  if (source != "codex" && source != "claude" && source != "runtime") return false;
  if (summary.value("origin", "") == "subAgent" || summary.value("ephemeral", false)) return false;
  const auto kind = summary.value("agentKind", "");
  return source != "runtime" || kind == "codex" || kind == "claude";
}

json view_of(LegacyEngine& engine, const std::string& conversation) {
  auto& book = external_of(engine);
  const auto found = book.links.find(conversation);
  if (found == book.links.end()) return {{"link", nullptr}};
  const auto* target = book.find(found->second.target);
  // The linked session may be gone from the book while the link remains. The revision is still
  // reported, since set needs it to replace or remove the link.
  if (!target)
    return {{"link", {{"title", "Removed session"}, {"sourceId", "runtime"}, {"revision", found->second.revision}}},
            {"available", false}};
  return {{"link",
           {{"title", target->summary.value("title", "")},
            {"sourceId", target->summary.value("sourceId", "")},
            {"revision", found->second.revision}}},
          {"available", true}};
}

std::string conversation_of(const LegacyCall& call) {
  const auto id = string_param(call.params, "sessionId");
  if (!call.engine.state.session(id)) fail(kInvalidParams, "unknown conversation");
  return id;
}

json get(const LegacyCall& call) { return view_of(call.engine, conversation_of(call)); }

json set(const LegacyCall& call) {
  const auto conversation = conversation_of(call);
  auto& book = external_of(call.engine);
  // A missing target counts as null, so leaving it out removes the link.
  const auto& target = call.params.contains("targetSessionId") ? call.params["targetSessionId"] : json(nullptr);
  const auto& expected = call.params.contains("expectedRevision") ? call.params["expectedRevision"] : json(nullptr);
  if (!target.is_null() && !target.is_string()) refuse_params();
  if (!expected.is_null() && !expected.is_number_integer()) refuse_params();
  const auto current = book.links.find(conversation);
  // No link has the revision null, so a first link must send null or no expectedRevision at all.
  const json revision = current == book.links.end() ? json(nullptr) : json(current->second.revision);
  if (expected != revision) fail(-32009, "the coding link changed; read it again");
  if (target.is_null()) {
    book.links.erase(conversation);
  } else {
    const auto* session = book.find(target.get<std::string>());
    if (!session || !linkable(session->summary)) fail(kInvalidParams, "this session cannot be linked");
    // The counter belongs to the whole book, not to one conversation. If one link gets 5 and
    // another conversation's gets 6, relinking the first gives 7, so an old 5 no longer matches.
    book.links[conversation] = {target.get<std::string>(), ++book.link_revision};
  }
  call.engine.announce("event.session_changed", {{"sessionId", conversation}, {"change", "coding_link_changed"}});
  return view_of(call.engine, conversation);
}

}  // namespace

void add_coding_link_methods(LegacyMethodTable& table) {
  table["session.coding-link.get"] = get;
  table["session.coding-link.set"] = set;
}

}  // namespace tavo::fake_engine
