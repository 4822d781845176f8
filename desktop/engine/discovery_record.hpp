#pragma once
// The part of an engine's discovery record that both engine generations
// share: the process id of the engine that wrote it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::engine {

struct ServeDiscoveryRecord {
  uint32_t pid = 0;
};

struct PrivateDiscovery {
  std::string text;  // the whole document, unchanged
  ServeDiscoveryRecord record;
};

// Reads "pid" (once, an integer that fits 32 unsigned bits) out of a record's
// text and refuses 0, 1 and values past the signed 32-bit range.
Result<ServeDiscoveryRecord> parse_serve_discovery(std::string_view text);

// A discovery record read with the private-document checks.
Result<PrivateDiscovery> read_private_discovery_at(const std::filesystem::path& path);

}  // namespace tavo::engine
