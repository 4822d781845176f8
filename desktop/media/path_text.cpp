/*
 * Splits paths into components as plain text, without asking the file system, so links and ".."
 * are not resolved. path_pieces does the splitting; the name and parent functions work on its
 * result with "." dropped, while same_path_pieces compares it as it stands.
 */
#include "media/path_text.hpp"

#include <algorithm>

namespace tavo::media {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string_view> named_pieces(std::string_view path) {
  std::vector<std::string_view> names;
  for (auto piece : path_pieces(path)) {
    if (piece != ".") names.push_back(piece);
  }
  return names;
}

}  // namespace

// The pieces are views into `path`, so its text must outlive them. In "/a//b/" the empty stretches
// are skipped, leaving "a" and "b".
std::vector<std::string_view> path_pieces(std::string_view path) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) pieces.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return pieces;
}

bool same_path_pieces(std::string_view a, std::string_view b) {
  // The pieces lose the leading slash, so it is compared apart; otherwise "/a/b" would equal
  // "a/b".
  const bool a_absolute = !a.empty() && a.front() == '/';
  const bool b_absolute = !b.empty() && b.front() == '/';
  return a_absolute == b_absolute && path_pieces(a) == path_pieces(b);
}

std::optional<std::string> final_name(std::string_view path) {
  const auto names = named_pieces(path);
  if (names.empty() || names.back() == "..") return std::nullopt;
  return std::string(names.back());
}

std::optional<std::string> parent_text(std::string_view path) {
  auto names = named_pieces(path);
  if (names.empty()) return std::nullopt;
  names.pop_back();
  const bool absolute = !path.empty() && path.front() == '/';
  // "/b" gives "/" and a bare "b" gives ".".
  if (names.empty()) return std::string(absolute ? "/" : ".");
  std::string parent;
  for (auto name : names) {
    if (absolute || !parent.empty()) parent += '/';
    parent += name;
  }
  return parent;
}

std::optional<std::string> name_extension(std::string_view name) {
  // Without this, the last dot of ".." would count as a separator with an empty extension.
  if (name == "..") return std::nullopt;
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  // "a.tar.gz" gives "gz"; "name." gives an empty text, which is not the same as none.
  return std::string(name.substr(dot + 1));
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace tavo::media
