/*
 * Keeps a space's list of model connections and the id of its default one. Writes come in through
 * guarded_space or the stricter writable_space and leave through changed, which raises the
 * revision that the next write has to match. Form input passes checked_input and new entries are
 * shaped by public_connection, so an API key is looked at but does not reach the stored list.
 * Listing models and reading the older engine's entries change nothing.
 */
#include "workspace/connections.hpp"

#include <algorithm>

#include "base/random_ids.hpp"
#include "workspace/method_params.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

// Every connection write is guarded by the connections' revision and
// raises it; the view reread afterwards shows the change.
FakeSpace& guarded_space(const MethodCall& call) {
  // The role is checked before the revision, so a member who may not write learns nothing about
  // whether the revision was current.
  FakeSpace& space = current_space(call);
  if (space.role != "owner" && space.role != "admin") refuse("workspace_unavailable");
  check_revision(call, space.connections_revision);
  return space;
}

// Any one of the three flags is enough to close the store for ordinary writes; a missing flag
// counts as false.
bool store_read_only(const FakeSpace& space) {
  for (const char* flag : {"readOnly", "migrationPending", "unavailable"}) {
    if (space.connection_flags.value(flag, false)) return true;
  }
  return false;
}

// For writes that must wait while the store is closed. migration_retry has to take guarded_space
// instead, because the migrationPending flag it clears is itself one of the flags that refuse
// here.
FakeSpace& writable_space(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  if (store_read_only(space)) refuse("state_changed");
  return space;
}

// Call it once per write, after the list is changed: the announcement has to find the new entries
// and the new revision together.
json changed(const MethodCall& call, FakeSpace& space) {
  space.connections_revision += 1;
  call.engine.announce_change(space.workspace_id);
  return nullptr;
}

// Returns a pointer into the list itself, so edits through it are kept. It is valid until the list
// grows or shrinks; null means no entry has the id.
json* find_connection(FakeSpace& space, const std::string& id) {
  for (auto& entry : space.connections) {
    if (entry.value("id", "") == id) return &entry;
  }
  return nullptr;
}

// Missing fields and values that are not text read as "", so callers need a single emptiness test
// for absent, mistyped and blank input.
std::string text_field(const json& input, const char* name) {
  const auto value = input.find(name);
  return value != input.end() && value->is_string() ? trimmed(value->get<std::string>()) : "";
}

// The form's fields as the engine checks them; the key is only looked at, never kept.
json checked_input(const MethodCall& call, bool key_required) {
  const auto input = call.params.find("input");
  if (input == call.params.end() || !input->is_object()) refuse("parameters_invalid", kInvalidParams);
  // The label may come as "label" or, if that is blank, as "name"; from here on it is stored as
  // "label".
  std::string label = text_field(*input, "label");
  if (label.empty()) label = text_field(*input, "name");
  const std::string provider = text_field(*input, "provider");
  const std::string base = text_field(*input, "baseURL");
  const std::string model = text_field(*input, "defaultModel");
  const bool web = base.rfind("https://", 0) == 0 || base.rfind("http://", 0) == 0;
  const bool known = provider == "openai" || provider == "anthropic";
  // The length counts bytes, not letters: 80 plain ASCII letters pass, while 41 letters of two
  // bytes each make 82 and are refused.
  if (label.empty() || label.size() > 80 || !known || !web || model.empty()) refuse("connection_invalid");
  if (key_required && text_field(*input, "apiKey").empty()) refuse("connection_invalid");
  // Just these four fields go on. Anything else in the form, the key included, stops here.
  return {{"label", label}, {"provider", provider}, {"baseURL", base}, {"defaultModel", model}};
}

// The view only says a key is saved.
json public_connection(const std::string& id, const json& fields) {
  // The fixed fields are merged last, so they win over fields of the same name that the caller
  // passed in.
  json entry = fields;
  entry.update(
      {{"id", id}, {"status", "active"}, {"keySaved", true}, {"credentialRequired", false}, {"cleanupPending", false}});
  return entry;
}

// Adds a connection with set values and no form, so there is no input to check but the revision
// and the role.
json add_named(const MethodCall& call, const std::string& label) {
  FakeSpace& space = guarded_space(call);
  // The first eight characters of a random UUID make the id, which looks like "conn-1a2b3c4d".
  const std::string id = "conn-" + random_uuid().substr(0, 8);
  space.connections.push_back(public_connection(id, {{"label", label},
                                                     {"provider", "openai"},
                                                     {"baseURL", "https://models.example.test/v1"},
                                                     {"defaultModel", "synthetic"}}));
  // The first connection becomes the default by itself; later ones leave the chosen default alone.
  if (space.default_connection_id.empty()) space.default_connection_id = id;
  return changed(call, space);
}

json connection_synthetic(const MethodCall& call) { return add_named(call, "Synthetic"); }
json connection_approved(const MethodCall& call) { return add_named(call, "Approved connection"); }

json connection_add(const MethodCall& call) {
  FakeSpace& space = writable_space(call);
  const json fields = checked_input(call, true);
  const std::string id = "conn-" + random_uuid().substr(0, 8);
  space.connections.push_back(public_connection(id, fields));
  if (space.default_connection_id.empty()) space.default_connection_id = id;
  return changed(call, space);
}

json connection_edit(const MethodCall& call) {
  FakeSpace& space = writable_space(call);
  const std::string id = string_param(call, "connectionId");
  json* entry = find_connection(space, id);
  if (!entry) refuse("connection_unavailable");
  // An edit may leave the key blank as long as the saved one still works. It must bring a key when
  // the entry asks for one or its key was found invalid.
  const bool needs_key = entry->value("credentialRequired", false) || entry->value("keyState", "") == "invalid";
  const json fields = checked_input(call, needs_key);
  // Merges the four checked fields into the entry, so its id and status fields survive the edit.
  entry->update(fields);
  // A new key clears the marks that asked for it. Without one they stay as they were, and a plain
  // rename does not touch them. checked_input has already made sure that "input" is there.
  if (!text_field(call.params["input"], "apiKey").empty()) {
    (*entry)["keySaved"] = true;
    (*entry)["credentialRequired"] = false;
    entry->erase("keyState");
  }
  return changed(call, space);
}

json connection_select(const MethodCall& call) {
  FakeSpace& space = writable_space(call);
  const std::string id = string_param(call, "connectionId");
  json* entry = find_connection(space, id);
  if (!entry) refuse("connection_unavailable");
  space.default_connection_id = id;
  // Without a modelId the call just changes the default connection and keeps the entry's earlier
  // model choice. With one, the effort is replaced too, and becomes null when it is not given.
  if (call.params.contains("modelId")) {
    (*entry)["modelId"] = string_param(call, "modelId");
    (*entry)["effort"] = call.params.value("effort", json());
  }
  return changed(call, space);
}

json connection_delete(const MethodCall& call) {
  FakeSpace& space = writable_space(call);
  require_approved(call);
  const std::string id = string_param(call, "connectionId");
  auto& list = space.connections;
  // The size before the removal is how an unknown id is noticed: if nothing was erased, the call
  // is refused and the revision stays.
  const auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const json& entry) { return entry.value("id", "") == id; }),
             list.end());
  if (list.size() == before) refuse("connection_unavailable");
  // Deleting the default hands that role to the first entry left, or to "" when the list is now
  // empty, which lets the next added connection take it.
  if (space.default_connection_id == id) space.default_connection_id = list.empty() ? "" : list.front().value("id", "");
  return changed(call, space);
}

json connection_list_models(const MethodCall& call) {
  FakeSpace& space = current_space(call);
  colleague_of(call, space);
  const std::string id = string_param(call, "connectionId");
  if (!find_connection(space, id)) refuse("connection_unavailable");
  // The list is the same for every connection. The second model has no supportedReasoningEfforts,
  // so a reader must cope with that field being absent.
  return {
      {"connectionId", id},
      {"source", "documented"},
      {"revision", space.connections_revision},
      {"models",
       json::array(
           {{{"id", "local-large"}, {"label", "Local large"}, {"supportedReasoningEfforts", {"low", "medium", "high"}}},
            {{"id", "local-small"}, {"label", "Local small"}}})},
  };
}

// What the older engine's settings hold: one entry with a saved key, one without.
const json kLegacy = json::array({
    {{"id", "legacy-openai"},
     {"label", "Older engine connection"},
     {"provider", "openai"},
     {"baseURL", "https://api.example.test/v1"},
     {"defaultModel", "gpt-legacy"},
     {"keySaved", true}},
    {{"id", "legacy-keyless"},
     {"label", "Keyless older connection"},
     {"provider", "anthropic"},
     {"baseURL", "https://anthropic.example.test"},
     {"defaultModel", "claude-legacy"},
     {"keySaved", false}},
});

json connection_legacy(const MethodCall& call) {
  current_space(call);
  return kLegacy;
}

json connection_import(const MethodCall& call) {
  FakeSpace& space = writable_space(call);
  if (!call.params.value("approved", false)) refuse("connection_import_approval");
  const std::string source = string_param(call, "sourceId");
  for (const auto& entry : kLegacy) {
    if (entry["id"] != source) continue;
    // An entry without a saved key cannot be imported even with approval, and is refused with the
    // same code as a missing approval.
    if (!entry["keySaved"].get<bool>()) refuse("connection_import_approval");
    json fields = entry;
    // These two are dropped from the copy because the imported entry gets a fresh id and its own
    // key mark. kLegacy stays unchanged, so importing one source twice gives two connections.
    fields.erase("id");
    fields.erase("keySaved");
    space.connections.push_back(public_connection("conn-" + random_uuid().substr(0, 8), fields));
    return changed(call, space);
  }
  // Reached when no older entry has the requested id.
  refuse("connection_unavailable");
}

json migration_retry(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  if (!call.params.value("approved", false)) refuse("connection_migration_approval");
  // A retry with nothing pending is refused, so a second retry fails instead of raising the
  // revision again.
  if (!space.connection_flags.value("migrationPending", false)) refuse("state_changed");
  space.connection_flags["migrationPending"] = false;
  // Rebuilds each key mark after the migration: an entry that still requires a credential has none
  // saved, and the others do.
  for (auto& entry : space.connections) entry["keySaved"] = !entry.value("credentialRequired", false);
  return changed(call, space);
}

json cleanup(const MethodCall& call) {
  FakeSpace& space = guarded_space(call);
  if (!call.params.value("approved", false)) refuse("credential_cleanup_approval");
  json* entry = find_connection(space, string_param(call, "connectionId"));
  // An entry with no cleanup waiting is treated like an unknown one, so repeating a finished
  // cleanup is refused.
  if (!entry || !entry->value("cleanupPending", false)) refuse("connection_unavailable");
  (*entry)["cleanupPending"] = false;
  return changed(call, space);
}

}  // namespace

// Insertion leaves a method already in the table under the same name as it is.
void add_connection_methods(std::map<std::string, MethodEntry>& table) {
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
      {"workspace.connection.migration.retry", {"", migration_retry}},
      {"workspace.connection.cleanup", {"", cleanup}},
  });
}

}  // namespace tavo::fake_engine
