#pragma once
// The script a test leaves in "fake-engine-scenario.json" beside the
// executable. A missing file means the defaults below.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavo::fake_engine {

struct Scenario {
  int record_delay_ms = 0;
  bool write_record = true;
  std::optional<int> exit_immediately;
  std::optional<int> exit_after_ms;
  std::optional<nlohmann::json> record_pid;
  std::optional<std::string> record_token;
  std::optional<nlohmann::json> record_port;
  nlohmann::json record_extra = nlohmann::json::object();
  bool ignore_sigterm = false;
  // `tavo serve`: on SIGTERM, write a different record and exit leaving it,
  // as if another engine had started meanwhile.
  bool rewrite_record_on_stop = false;
  // `tavo serve`: lines written to standard output once listening.
  int log_lines = 0;
  int record_mode = 0600;
  // The whole document, for the keys each engine generation reads itself.
  nlohmann::json document = nlohmann::json::object();
  // Relative file names in the scenario are read from here.
  std::filesystem::path directory;
};

inline constexpr const char* kScenarioFileName = "fake-engine-scenario.json";

// Reads the keys both generations share. Throws std::runtime_error for a
// file that is not JSON or a key of the wrong type, so a mistyped scenario
// fails loudly instead of being ignored.
Scenario load_scenario(const std::filesystem::path& file);

}  // namespace tavo::fake_engine
