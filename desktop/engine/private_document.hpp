#pragma once
// Small documents another program writes into the user's private
// directories (engine discovery records, Workspace identity files, fixture
// markers), and the owner-only directories that hold Workspaces.
#include <cstddef>
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace tavo::engine {

inline constexpr std::size_t private_document_limit = 65536;

// The text of an owner-only, single-link regular file of at most 64 KiB in a
// real owner-only directory of this user, proven to be the file it checked.
Result<std::string> read_private_native_document_at(const std::filesystem::path& path);

// An existing, real, canonical directory owned by this user with no
// permission bit for group or others.
Status checked_workspace_dev_directory(const std::filesystem::path& path);

// Creates the one missing directory with mode 0700, then checks it as above.
Status create_private_workspace_directory(const std::filesystem::path& path);

}  // namespace tavo::engine
