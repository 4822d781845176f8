#pragma once
// The receipt ~/.tavo/desktop-cli.json: which copy of the command-line tool
// the desktop installed, by path and SHA-256. Owner-only, at most 16 KiB.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/open_directory.hpp"
#include "common/result.hpp"

namespace tavo::cli {

struct ManagedCliReceipt {
  uint8_t schema_version = 1;
  std::string managed_path;
  std::string bundled_version;
  std::string sha256;
};

std::filesystem::path receipt_path(const std::filesystem::path& data_dir);

// The receipt's fields from its JSON text (an object, or an array of the four
// values in order), checked; the message names the fault.
Result<ManagedCliReceipt> parse_managed_cli_receipt(std::string_view text);

// None when there is no receipt.
Result<std::optional<ManagedCliReceipt>> read_managed_cli_receipt(const std::filesystem::path& data_dir);

// Writes a fresh receipt for `managed_tool` through a staging file, every
// step relative to the data directory opened once.
Status write_managed_cli_receipt(const std::filesystem::path& data_dir, const std::filesystem::path& managed_tool,
                                 const std::string& digest);
Status write_managed_cli_receipt(const OpenDirectory& data_dir, const std::filesystem::path& managed_tool,
                                 const std::string& digest);

}  // namespace tavo::cli
