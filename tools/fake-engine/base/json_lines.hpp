#pragma once
// The fake engine's logs: one JSON line per event, appended in one write so
// concurrent writers never interleave within a line.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace tavo::fake_engine {

// Any bytes in strings are replaced as needed so the line stays JSON.
void append_json_line(const std::filesystem::path& log_file, const nlohmann::ordered_json& line);

}  // namespace tavo::fake_engine
