#pragma once
// Hands URLs and files to the desktop's default programs.
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::platform {

// Opens a URL with its default handler; the caller has checked its scope.
Status open_with_default_handler(const std::string& uri);

// Shows the items in the file manager, selected where it can.
Status reveal_in_file_manager(const std::vector<std::filesystem::path>& paths);

}  // namespace tavo::platform
