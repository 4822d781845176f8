#pragma once
// Paths read as text, component by component, for the save and open checks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::media {

// The components between slashes; doubled and trailing slashes add none,
// while "." and ".." stay.
std::vector<std::string_view> path_pieces(std::string_view path);

// Equal component by component: "/a//b/" equals "/a/b", "/a/./b" does not.
bool same_path_pieces(std::string_view a, std::string_view b);

// The last name of the path, "." pieces skipped; none for "/", "" or a
// path ending in "..".
std::optional<std::string> final_name(std::string_view path);

// The path without its last name; none when it has no name to drop.
std::optional<std::string> parent_text(std::string_view path);

// The text after the last dot of a file name; none without a dot or when the
// only dot comes first (".md").
std::optional<std::string> name_extension(std::string_view name);

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace tavo::media
