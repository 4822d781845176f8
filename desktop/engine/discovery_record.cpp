/*
 * Reads the process id out of a discovery record and refuses ids that cannot belong to an engine.
 * The file reader passes its text to the parser and returns both, so the id and the text come from
 * the same read.
 */
#include "engine/discovery_record.hpp"

#include <limits>

#include "engine/json_document.hpp"
#include "engine/private_document.hpp"

namespace tavo::engine {
namespace {

// The reader's own wording for a value that is not a 32-bit process id.
std::string pid_type_error(const nlohmann::json& pid) {
  if (pid.is_number_float()) return "invalid type: floating point `" + pid.dump() + "`, expected u32";
  // Integers that get here lie outside 32 unsigned bits, such as -1 or 4294967296. One too large
  // for 64 bits was already parsed as a float and takes the branch above.
  if (pid.is_number_integer()) return "invalid value: integer `" + pid.dump() + "`, expected u32";
  if (pid.is_string() || pid.is_boolean()) {
    return "invalid type: " + std::string(pid.type_name()) + " `" + pid.dump() + "`, expected u32";
  }
  return "invalid type: " + std::string(pid.type_name()) + ", expected u32";
}

}  // namespace

Result<ServeDiscoveryRecord> parse_serve_discovery(std::string_view text) {
  // Naming `pid` makes a repeated one an error instead of silently keeping one of the values.
  auto parsed = parse_json_document(text, {"pid"});
  if (!parsed) return fail("parse serve discovery: " + parsed.error());
  const auto& value = *parsed;
  if (!value.is_object()) {
    return fail("parse serve discovery: invalid type: " + std::string(value.type_name()) +
                ", expected struct ServeDiscoveryRecord");
  }
  const auto pid = value.find("pid");
  if (pid == value.end()) return fail("parse serve discovery: missing field `pid`");
  const auto number = json_integer_in(*pid, 0, std::numeric_limits<uint32_t>::max());
  if (!number) return fail("parse serve discovery: " + pid_type_error(*pid));
  // 3000000000 passes the u32 test above but is refused here, as it would turn negative in a
  // signed pid.
  if (*number < 2 || *number > std::numeric_limits<int32_t>::max()) {
    return fail("serve discovery contains an invalid pid");
  }
  return ServeDiscoveryRecord{static_cast<uint32_t>(*number)};
}

Result<PrivateDiscovery> read_private_discovery_at(const std::filesystem::path& path) {
  auto text = read_private_native_document_at(path);
  if (!text) return std::move(text).take_error();
  auto record = parse_serve_discovery(*text);
  if (!record) return std::move(record).take_error();
  return PrivateDiscovery{std::move(text).value(), *record};
}

}  // namespace tavo::engine
