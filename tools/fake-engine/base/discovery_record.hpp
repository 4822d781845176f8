#pragma once
// The record that tells the desktop where this engine listens.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "base/scenario.hpp"

namespace tavo::fake_engine {

// The seven keys, with the scenario's replacements and extra keys applied.
// `token` is the one `initialize` must present.
nlohmann::ordered_json discovery_record(std::uint16_t port, const std::string& instance_id, const std::string& token,
                                        const Scenario& scenario);

// The older engine's record: host, port, token and pid, with the same
// replacements and extra keys.
nlohmann::ordered_json legacy_discovery_record(std::uint16_t port, const std::string& token, const Scenario& scenario);

// Writes the record through a staging file in the same directory and a
// rename, so a reader never sees a partial record. Throws std::runtime_error.
void publish_discovery_record(const std::filesystem::path& file, const nlohmann::ordered_json& record, int mode);

}  // namespace tavo::fake_engine
