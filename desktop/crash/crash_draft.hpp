#pragma once
// The pending crash report: at most one report that waits for the user's
// decision, kept as compact JSON in the crash-reports directory. It carries
// fixed texts, sanitised identifiers and a fingerprint; no stack, path or
// user data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/open_directory.hpp"
#include "common/result.hpp"

namespace tavo::crash {

inline constexpr std::size_t kPendingReportMaxBytes = 16'384;
inline constexpr std::size_t kMaxContextEntries = 12;

struct DesktopCrashDraft {
  std::uint8_t report_version = 1;
  std::uint8_t consent_version = 1;
  std::string app_version;
  std::string platform;
  std::string arch;
  std::string kind;
  std::uint64_t occurred_at_ms = 0;
  std::string fingerprint;
  std::string summary;
  std::vector<std::string> context;

  bool operator==(const DesktopCrashDraft&) const = default;
};

// The record as the front end reads it, keys in the file's order.
nlohmann::ordered_json draft_to_json(const DesktopCrashDraft& draft);

// SHA-256 over each text followed by one zero byte, so ["ab","c"] and
// ["a","bc"] differ; 64 lower-case hexadecimal digits.
std::string hex_sha256(const std::vector<std::string>& texts);

// Keeps ASCII letters, digits, ".", "_" and "-", at most 64 of them; the
// fallback when nothing is kept.
std::string safe_crash_identifier(std::string_view value, std::string_view fallback);

// The report of a run that did not end normally.
DesktopCrashDraft unclean_exit_draft(std::uint64_t occurred_at_ms);

// The report of a renderer that reached its recovery boundary.
DesktopCrashDraft renderer_failure_draft(std::string_view error_name, const std::vector<std::string>& component_names,
                                         std::uint64_t occurred_at_ms);

// Absent when nothing is at the path. The `_in` form reads the pending report
// of the open crash-reports directory.
Result<std::optional<DesktopCrashDraft>> pending_crash_report_at(const std::filesystem::path& path);
Result<std::optional<DesktopCrashDraft>> pending_crash_report_in(const OpenDirectory& dir);

// Staged beside the target with mode 0600 and renamed over it, so a reader
// sees the old report or the new one, never part of one. The path form
// ensures the target's directory first; the `_in` form writes `name` in the
// open directory, every step relative to it.
Status write_private_crash_json(const std::filesystem::path& path, const DesktopCrashDraft& draft);
Status write_private_crash_json_in(const OpenDirectory& dir, const std::string& name, const DesktopCrashDraft& draft);

}  // namespace tavo::crash
