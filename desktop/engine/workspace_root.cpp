/*
 * Decides whether a Workspace root holds a live engine that can be connected to. The checks run
 * from the outside in: the directories, the root's identity document, the recorded process, then
 * the fields of the discovery record. The first one that fails ends the work with its own message,
 * and a connection is filled in only after the last has passed.
 */
#include "engine/workspace_root.hpp"

#include <algorithm>

#include "common/utf8_text.hpp"
#include "engine/discovery_record.hpp"
#include "engine/engine_process.hpp"
#include "engine/json_document.hpp"
#include "engine/private_document.hpp"

namespace tavo::engine {
namespace {

constexpr std::size_t instance_id_bytes = 36;
constexpr std::size_t token_symbols = 64;

// A missing key or another type answers false. The type test has to come before get_ref, which
// throws when the value is not a string.
bool is_string_equal(const nlohmann::json& object, const char* key, const char* expected) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() && found->get_ref<const std::string&>() == expected;
}

// The range runs from `expected` to `expected`, so exactly one value passes.
bool is_integer_equal(const nlohmann::json& object, const char* key, int64_t expected) {
  const auto found = object.find(key);
  return found != object.end() && json_integer_in(*found, expected, expected).has_value();
}

// A missing key gives a shared null value, which the callers' type tests then refuse. It is static
// so that the returned reference stays valid; a found member lives only as long as `object`.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
  static const nlohmann::json absent;
  const auto found = object.find(key);
  return found == object.end() ? absent : *found;
}

// The size test together with the three keys means that an identity with an additional member is
// refused.
bool is_formal_root_identity(const nlohmann::json& identity) {
  return identity.is_object() && identity.size() == 3 && is_integer_equal(identity, "schemaVersion", 1) &&
         is_string_equal(identity, "kind", "tavo-workspace") &&
         is_json_string_of_bytes(member(identity, "instanceId"), instance_id_bytes);
}

bool is_lower_hex_token(const nlohmann::json& token) {
  if (!token.is_string()) return false;
  const auto& text = token.get_ref<const std::string&>();
  return text.size() == token_symbols &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

nlohmann::ordered_json to_json(const WorkspaceDevConnection& connection) {
  nlohmann::ordered_json answer = nlohmann::ordered_json::object();
  answer["port"] = connection.port;
  answer["token"] = connection.token;
  answer["instanceId"] = connection.instance_id;
  answer["root"] = connection.root;
  answer["syntheticOnly"] = connection.synthetic_only;
  answer["executionMode"] = connection.execution_mode;
  return answer;
}

std::filesystem::path workspace_discovery_path(const std::filesystem::path& root) {
  return root / "home" / ".tavo" / "workspace-runtime" / "serve-v2.json";
}

Result<WorkspaceDevConnection> workspace_connection_at(const std::filesystem::path& root,
                                                       const std::filesystem::path& engine) {
  // Parents come before their children, and all five must pass before a file inside them is read.
  for (const auto& dir :
       {root, root / ".tavo", root / "home", root / "home" / ".tavo", root / "home" / ".tavo" / "workspace-runtime"}) {
    if (auto checked = checked_workspace_dev_directory(dir); !checked) return std::move(checked).take_error();
  }

  auto identity_text = read_private_native_document_at(root / ".tavo" / "workspace-root-v1.json");
  if (!identity_text) return std::move(identity_text).take_error();
  auto identity = parse_json_document(*identity_text);
  if (!identity) return fail("Invalid Workspace root identity");
  if (!is_formal_root_identity(*identity)) return fail("Not a formal Workspace root");

  auto discovery = read_private_discovery_at(workspace_discovery_path(root));
  if (!discovery) return std::move(discovery).take_error();
  if (!recorded_engine_is_running(discovery->record.pid, engine)) return fail("Workspace engine is not running");
  // Parses the text from the same reading that gave the pid, so the pid, port and token come from
  // one version of the record.
  auto record = parse_json_document(discovery->text);
  if (!record) return fail("Invalid Workspace discovery");

  const auto& token = member(*record, "token");
  if (!is_lower_hex_token(token)) return fail("Invalid Workspace authentication");
  // Port 0 and 65536 are both refused here, which is why the cast to uint16_t further down loses
  // nothing.
  const auto port = json_integer_in(member(*record, "port"), 1, 65535);
  if (!port) return fail("Invalid Workspace port");
  const auto& instance_id = member(*record, "instanceId");
  if (!is_json_string_of_bytes(instance_id, instance_id_bytes)) return fail("Invalid Workspace instance");
  // Tested after the single fields, so a record with a bad token is reported as such even when its
  // protocol is wrong too. Exactly seven members are accepted.
  if (!record->is_object() || record->size() != 7 || !is_integer_equal(*record, "schemaVersion", 2) ||
      !is_string_equal(*record, "capability", "workspace.v1") ||
      !is_string_equal(*record, "executionMode", "workspace")) {
    return fail("Unsupported Workspace protocol; no legacy fallback");
  }

  WorkspaceDevConnection connection;
  connection.port = static_cast<uint16_t>(*port);
  connection.token = token.get<std::string>();
  connection.instance_id = instance_id.get<std::string>();
  // A path is plain bytes, while JSON text must be UTF-8 or the library throws when writing it
  // out.
  connection.root = utf8_lossy(root.native());
  return connection;
}

}  // namespace tavo::engine
