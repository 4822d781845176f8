/*
 * Answers the workspace.connection methods from the connection list held in a FakeSpace. Writes
 * share one path: guarded_space finds the space and checks the revision, the handler validates its
 * parameters and edits the list, and changed raises the revision and announces it. Reads go
 * straight to current_space and leave the revision alone. The handlers rely on refuse not
 * returning, since they use the checked values right after it.
 */
#include "connections.hpp"

#include <algorithm>

#include "method_params.hpp"
#include "random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Every connection write is guarded by the connections' revision and
// raises it; the view reread afterwards shows the change.
FakeSpace& guarded_space(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  check_revision(call, space.connections_revision);
  return space;
}

// Called last, so a refused write leaves the revision as it was. A write accepted at revision 4
// leaves 5, and the next one is checked against that. The null it returns is the method's whole
// result.
json changed(const MethodCall& call, FakeSpace& space) {
  space.connections_revision += 1;
  call.engine.announce_change(space.workspace_id);
  return nullptr;
}

// The pointer leads into the list itself, so writing through it changes the space. Look the entry
// up again after adding or removing connections.
json* find_connection(FakeSpace& space, const std::string& id) {
  for (auto& entry : space.connections) {
    if (entry.value("id", "") == id) return &entry;
  }
  return nullptr;
}

// The form's key stays with the engine: the view only says one is saved.
json public_connection(const std::string& id, const json& input) {
  json entry = {{"id", id}, {"label", input.value("name", "Connection")}};
  // The presence of apiKey alone decides the state; its value is not copied into the entry.
  entry["keyState"] = input.contains("apiKey") ? "saved" : "missing";
  return entry;
}

json add_named(const MethodCall& call, const std::string& label) {
  FakeSpace& space = guarded_space(call);
  // The first eight characters of a UUID come before its first hyphen, so the id looks like
  // "conn-1a2b3c4d".
  const std::string id = "conn-" + random_uuid().substr(0, 8);
  space.connections.push_back({{"id", id}, {"label", label}, {"keyState", "saved"}});
  // The first connection becomes the default; later ones leave the choice alone.
  if (space.default_connection_id.empty()) space.default_connection_id = id;
  return changed(call, space);
}

json connection_synthetic(const MethodCall& call) { return add_named(call, "Synthetic"); }
json connection_approved(const MethodCall& call) { return add_named(call, "Approved connection"); }

json connection_add(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  const auto input = call.params.find("input");
  // Checked before the list is touched, so a missing or non-object input adds nothing.
  if (input == call.params.end() || !input->is_object()) refuse("parameters_invalid", kInvalidParams);
  const std::string id = "conn-" + random_uuid().substr(0, 8);
  space.connections.push_back(public_connection(id, *input));
  if (space.default_connection_id.empty()) space.default_connection_id = id;
  return changed(call, space);
}

json connection_edit(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  const std::string id = string_param(call, "connectionId");
  json* entry = find_connection(space, id);
  const auto input = call.params.find("input");
  // An unknown id is reported ahead of a malformed input when both are wrong.
  if (!entry) refuse("connection_unavailable");
  if (input == call.params.end() || !input->is_object()) refuse("parameters_invalid", kInvalidParams);
  // Only the name is taken over, as the label; other input keys leave the entry unchanged.
  if (input->contains("name")) (*entry)["label"] = (*input)["name"];
  return changed(call, space);
}

json connection_select(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  const std::string id = string_param(call, "connectionId");
  json* entry = find_connection(space, id);
  if (!entry) refuse("connection_unavailable");
  space.default_connection_id = id;
  // The model and effort are replaced together: a modelId without an effort stores null and drops
  // the earlier effort, while an effort without a modelId is ignored.
  if (call.params.contains("modelId")) {
    (*entry)["modelId"] = string_param(call, "modelId");
    (*entry)["effort"] = call.params.value("effort", json());
  }
  return changed(call, space);
}

json connection_delete(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  require_approved(call);
  const std::string id = string_param(call, "connectionId");
  auto& list = space.connections;
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const json& entry) { return entry.value("id", "") == id; }), list.end());
  // An unchanged size means that no entry had this id.
  if (list.size() == before) refuse("connection_unavailable");
  // A deleted default passes to the first entry left: with A, B and C and A as default, deleting A
  // selects B. An emptied list clears the default, so the next added connection can take it.
  if (space.default_connection_id == id) space.default_connection_id = list.empty() ? "" : list.front().value("id", "");
  return changed(call, space);
}

json connection_list_models(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  colleague_of(call, space);
  const std::string id = string_param(call, "connectionId");
  // The models are the same for each connection, but the id must still name an existing one.
  if (!find_connection(space, id)) refuse("connection_unavailable");
  return {
      {"connectionId", id},
      {"source", "documented"},
      {"revision", space.connections_revision},
      {"models",
       json::array({{{"id", "local-large"}, {"label", "Local large"}, {"supportedReasoningEfforts", {"low", "medium", "high"}}},
                    {{"id", "local-small"}, {"label", "Local small"}}})},
  };
}

json connection_legacy(const MethodCall& call) {
  current_space(call);
  return {{"connections", json::array({{{"sourceId", "legacy-openai"}, {"label", "Older engine connection"}}})}};
}

json connection_import(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  require_approved(call);
  // Accepts just the source id that connection_legacy offers.
  if (string_param(call, "sourceId") != "legacy-openai") refuse("connection_unavailable");
  space.connections.push_back({{"id", "conn-imported"}, {"label", "Older engine connection"}, {"keyState", "saved"}});
  return changed(call, space);
}

}  // namespace

void add_connection_methods(std::map<std::string, MethodEntry>& table) {
  // A map insert keeps an entry already stored under the same name, so whichever registration runs
  // first wins.
  table.insert({
      {"workspace.connection.synthetic", {"", connection_synthetic}},
      {"workspace.connection.approved", {"", connection_approved}},
      {"workspace.connection.add", {"", connection_add}},
      {"workspace.connection.edit", {"", connection_edit}},
      {"workspace.connection.select", {"", connection_select}},
      {"workspace.connection.delete", {"", connection_delete}},
      {"workspace.connection.listModels", {"workspace.connection-models.v1", connection_list_models}},
      {"workspace.connection.legacy", {"", connection_legacy}},
      {"workspace.connection.import", {"", connection_import}},
  });
}

}  // namespace tavo::fake_engine
