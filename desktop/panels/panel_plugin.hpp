#pragma once
// A plugin panel command as installed: the link ~/.tavo/bin/<command>, which
// must lead to a regular file inside ~/.tavo/plugins, and whether that file
// is a Node.js script.
#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace tavo::panels {

// Letters, digits, "_" and "-" only (ASCII).
bool is_valid_panel_command_name(std::string_view name);

// The canonical file the command's link leads to.
Result<std::filesystem::path> verified_panel_target(const std::filesystem::path& home, std::string_view command);

// True for a ".mjs" file, or for a file whose first line is a "#!" line
// naming node; reads at most 256 bytes.
Result<bool> panel_target_needs_node(const std::filesystem::path& target);

// The "#!" test on the first bytes of a file.
bool shebang_names_node(std::string_view first_bytes);

}  // namespace tavo::panels
