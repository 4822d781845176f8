/*
 * Splits paths into a list of names and answers questions of equality, containment and parentage
 * on those lists rather than on the text. This part never touches the file system, so links and
 * ".." stay unresolved; canonical_path is the one that asks the system.
 */
#include "common/path_components.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavo {

std::vector<std::string> path_components(const std::filesystem::path& path) {
  const std::string& text = path.native();
  std::vector<std::string> parts;
  std::size_t i = 0;
  if (!text.empty() && text[0] == '/') {
    parts.emplace_back("/");
  } else if (text == "." || text.rfind("./", 0) == 0) {
    parts.emplace_back(".");
    i = 1;
  }
  while (i < text.size()) {
    // find gives npos after the last slash; min turns that into the end of the text.
    const std::size_t end = std::min(text.find('/', i), text.size());
    std::string name = text.substr(i, end - i);
    // For "/a//b/" the names seen are "", "a", "" and "b", leaving "/", "a", "b".
    if (!name.empty() && name != ".") parts.push_back(std::move(name));
    i = end + 1;
  }
  return parts;
}

std::filesystem::path join_components(const std::vector<std::string>& parts) {
  if (parts.empty()) return ".";
  std::filesystem::path joined;
  for (const auto& part : parts) joined /= part;
  return joined;
}

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b) {
  return path_components(a) == path_components(b);
}

bool lies_under(const std::filesystem::path& path, const std::filesystem::path& dir) {
  const auto inner = path_components(path);
  const auto outer = path_components(dir);
  if (outer.size() > inner.size()) return false;
  for (std::size_t i = 0; i < outer.size(); ++i) {
    // Whole names are compared, so "/a/bc" does not lie under "/a/b".
    if (inner[i] != outer[i]) return false;
  }
  return true;
}

std::optional<std::vector<std::string>> parent_components(const std::filesystem::path& path) {
  auto parts = path_components(path);
  if (parts.empty() || (parts.size() == 1 && parts[0] == "/")) return std::nullopt;
  // A single name such as "a" leaves an empty list, which join_components turns into ".".
  parts.pop_back();
  return parts;
}

Result<std::filesystem::path> canonical_path(const std::filesystem::path& path) {
  // Given a null buffer, realpath allocates the result with malloc, so it must be released with
  // free.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return fail(std::strerror(errno));
  return std::filesystem::path(std::string(resolved.get()));
}

std::filesystem::path process_temp_directory() {
  if (const char* dir = std::getenv("TMPDIR")) return std::filesystem::path(std::string(dir));
  return "/tmp";
}

}  // namespace tavo
