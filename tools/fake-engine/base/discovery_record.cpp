/*
 * Builds the discovery record in its current and its legacy form and publishes it as compact JSON.
 * Both builders use the real port and process id unless the scenario replaces them, then lay the
 * scenario's extra keys over the result. Publishing goes through replace_file, whose exceptions
 * pass to the caller.
 */
#include "base/discovery_record.hpp"

#include <unistd.h>

#include "base/private_file.hpp"

namespace tavo::fake_engine {

nlohmann::ordered_json discovery_record(std::uint16_t port, const std::string& instance_id, const std::string& token,
                                        const Scenario& scenario) {
  nlohmann::ordered_json record;
  record["schemaVersion"] = 2;
  record["capability"] = "workspace.v1";
  record["executionMode"] = "workspace";
  record["token"] = token;
  record["port"] = scenario.record_port.value_or(nlohmann::json(port));
  record["instanceId"] = instance_id;
  record["pid"] = scenario.record_pid.value_or(nlohmann::json(getpid()));
  // Runs last, so an extra key with an existing name, such as "token", overwrites the value set
  // above, while a new name is appended at the end.
  for (const auto& [key, value] : scenario.record_extra.items()) record[key] = value;
  return record;
}

nlohmann::ordered_json legacy_discovery_record(std::uint16_t port, const std::string& token, const Scenario& scenario) {
  nlohmann::ordered_json record;
  record["host"] = "127.0.0.1";
  record["port"] = scenario.record_port.value_or(nlohmann::json(port));
  record["token"] = token;
  record["pid"] = scenario.record_pid.value_or(nlohmann::json(getpid()));
  for (const auto& [key, value] : scenario.record_extra.items()) record[key] = value;
  return record;
}

void publish_discovery_record(const std::filesystem::path& file, const nlohmann::ordered_json& record, int mode) {
  replace_file(file, record.dump(), static_cast<mode_t>(mode));
}

}  // namespace tavo::fake_engine
