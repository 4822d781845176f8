#pragma once
// The older engine's log, ~/.tavo/serve.log: its standard output and error,
// truncated at each start, and the tail the front end shows when the engine
// does not come up.
#include <cstddef>
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace tavo::engine {

inline constexpr std::size_t serve_log_tail_lines = 40;

// A real directory of this user with no permission bit for group or others,
// examined without following a link.
Status checked_private_data_directory(const std::filesystem::path& dir);

// Opens the log for writing, truncated: created with mode 0600 when missing,
// never through a link at its last component, and a log that is a second
// name of another file (a hard link) is replaced by a fresh file, so the
// other file is never written. Its directory, the data directory, is opened
// once by the rule for the user's own data (created when missing, a wider
// mode tightened to 0700) and the log is opened relative to it. Answers the
// descriptor (close-on-exec) or one message.
Result<int> open_serve_log(const std::filesystem::path& log);

// The last lines of the log joined by line feeds, without carriage returns
// before them; "" when the log is missing, is not a regular file (a link
// included), lies outside a private data directory or is not UTF-8.
std::string serve_log_tail(const std::filesystem::path& log, std::size_t lines = serve_log_tail_lines);

}  // namespace tavo::engine
