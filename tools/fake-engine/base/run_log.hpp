#pragma once
// One JSON line per run, so tests can see exactly how the engine was started.
#include <filesystem>

namespace tavo::fake_engine {

// Appends {"pid","ppid","pgid","sid","argv","env","stdin","stdout","stderr","cwd"}
// to `log_file` in a single O_APPEND write. A failure is reported on stderr
// and does not stop the run.
void append_run_log(const std::filesystem::path& log_file, int argc, char** argv);

}  // namespace tavo::fake_engine
