/*
 * Finds a Node.js binary by listing possible paths and asking the existing ones for their version.
 * node_runtime_candidates only builds the ordered list; select_node_runtime walks it, skips what
 * is not a regular file or was already asked, and runs the rest through probe_major. The order of
 * the list matters, since the first good enough answer ends the search.
 */
#include "panels/node_runtime.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>

#include "common/unicode_space.hpp"
#include "common/utf8_text.hpp"
#include "panels/bounded_output.hpp"

namespace tavo::panels {
namespace {

constexpr uint32_t preferred_major = 22;
constexpr uint32_t minimum_major = 18;
constexpr std::size_t most_version_entries = 128;
constexpr std::size_t most_path_directories = 128;
constexpr uint64_t probe_seconds = 2;

bool is_regular_file_followed(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A runtime that cannot start, fails, runs past the limit or prints something unreadable gives
// none, so the search moves on to the next candidate.
std::optional<uint32_t> probe_major(const std::filesystem::path& runtime) {
  auto output = bounded_command_output(ChildCommand{.program = runtime, .args = {"--version"}}, probe_seconds);
  if (!output || !output->succeeded()) return std::nullopt;
  return node_major_version(output->stdout_bytes);
}

}  // namespace

const std::vector<std::filesystem::path>& system_node_locations() {
  // Static, so the returned reference stays valid for callers and for the default arguments that
  // use it.
  static const std::vector<std::filesystem::path> places = {"/opt/homebrew/bin/node", "/usr/local/bin/node",
                                                            "/usr/bin/node"};
  return places;
}

// A directory that cannot be opened adds nothing. The cap applies in directory order, before
// sorting, so with more than 128 entries the newest may be among those left out.
void append_versioned_node_candidates(std::vector<std::filesystem::path>& candidates, const std::filesystem::path& dir,
                                      const std::filesystem::path& suffix) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) return;
  for (auto it = entries; it != std::filesystem::directory_iterator() && found.size() < most_version_entries;) {
    found.push_back(dir / it->path().filename() / suffix);
    // The error_code form does not throw on a failed read; entries found so far are kept.
    it.increment(error);
    if (error) break;
  }
  // Compares text, not numbers: "v9.0.0" comes before "v22.0.0" because '9' is above '2'. This
  // sets only the order of asking; select_node_runtime judges by the probed version.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.compare(b) > 0; });
  candidates.insert(candidates.end(), found.begin(), found.end());
}

std::vector<std::filesystem::path> node_runtime_candidates(const std::filesystem::path& home,
                                                           const std::optional<std::string>& path_value,
                                                           const std::vector<std::filesystem::path>& system) {
  std::vector<std::filesystem::path> candidates = {home / ".volta/bin/node", home / ".local/share/mise/shims/node",
                                                   home / ".asdf/shims/node"};
  append_versioned_node_candidates(candidates, home / ".nvm/versions/node", "bin/node");
  append_versioned_node_candidates(candidates, home / ".fnm/node-versions", "installation/bin/node");
  if (path_value) {
    std::size_t taken = 0;
    std::string_view rest = *path_value;
    while (taken < most_path_directories) {
      const auto colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      // Empty and relative entries are skipped and do not use up the limit: "/a::b:/c" adds
      // "/a/node" and "/c/node".
      if (!entry.empty() && entry.front() == '/') {
        candidates.push_back(std::filesystem::path(entry) / "node");
        ++taken;
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  candidates.insert(candidates.end(), system.begin(), system.end());
  return candidates;
}

std::optional<uint32_t> node_major_version(std::string_view output) {
  // Must outlive the views below, which point into it.
  const std::string text = utf8_lossy(output);
  std::string_view version = trim_unicode_white_space(text);
  if (version.empty() || version.front() != 'v') return std::nullopt;
  version.remove_prefix(1);
  std::string_view major = version.substr(0, version.find('.'));
  // from_chars accepts no plus sign, so one is taken off first.
  if (!major.empty() && major.front() == '+') major.remove_prefix(1);
  if (major.empty()) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
  // The whole part must be a number that fits: "v22.1.0" gives 22, while "v22x.1" and a major
  // above 32 bits give none.
  if (error != std::errc() || end != major.data() + major.size()) return std::nullopt;
  return value;
}

Result<std::filesystem::path> select_node_runtime(const std::filesystem::path& home,
                                                  const std::optional<std::string>& path_value,
                                                  const std::vector<std::filesystem::path>& system) {
  std::vector<std::filesystem::path> seen;
  std::optional<std::filesystem::path> fallback;
  for (const auto& candidate : node_runtime_candidates(home, path_value, system)) {
    if (!candidate.is_absolute() || !is_regular_file_followed(candidate)) continue;
    std::error_code error;
    // Resolves links to compare files by their real path; if that fails, the listed path stands
    // in. Skipping repeats matters because each probe may take up to two seconds.
    std::filesystem::path identity = std::filesystem::canonical(candidate, error);
    if (error) identity = candidate;
    // A runtime reached through several links is asked only once.
    if (std::find(seen.begin(), seen.end(), identity) != seen.end()) continue;
    seen.push_back(identity);
    // Asks the path as listed, not the resolved one, because that is the path returned.
    const auto major = probe_major(candidate);
    if (!major) continue;
    if (*major >= preferred_major) return candidate;
    // Only the first runtime from 18 to 21 is remembered, and the search goes on. Versions 20, 18,
    // 22 in that order choose 22; 20 and 18 alone choose 20.
    if (*major >= minimum_major && !fallback) fallback = candidate;
  }
  if (fallback) return *fallback;
  return fail(node_runtime_missing);
}

}  // namespace tavo::panels
