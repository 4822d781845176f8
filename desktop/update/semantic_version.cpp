/*
 * Turns version text into numbers and identifiers and orders two such versions. The parser cuts
 * from the right, first the build metadata, then the pre-release, and requires what is left to be
 * three numbers. Comparison goes through those numbers and then the pre-release identifiers,
 * relying on the parser having refused leading zeros.
 */
#include "update/semantic_version.hpp"

#include <algorithm>
#include <charconv>

namespace tavo::update {
namespace {

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool is_identifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && c != '-') return false;
  }
  return true;
}

// Accepts "0" but not "01", and fails on a value past 64 bits, such as 18446744073709551616,
// instead of wrapping.
bool parse_number(std::string_view s, uint64_t& out) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Keeps empty parts: "a..b" gives "a", "" and "b", and empty text gives one empty part. That is
// how "1.2.3-" and "1.2.3+" come to be refused.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

int compare_identifier(const std::string& a, const std::string& b) {
  const bool a_numeric = is_digits(a), b_numeric = is_digits(b);
  if (a_numeric && b_numeric) {
    // No leading zeros were accepted, so the longer number is the larger.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  }
  // A numeric identifier ranks below one with letters or hyphens. Equal-length numbers and other
  // identifiers are then compared character by character, so numbers of any length need no
  // conversion.
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class T>
int three_way(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text) {
  const auto invalid = [&] { return fail("\"" + std::string(text) + "\" is not a semantic version"); };
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == 'v') rest.remove_prefix(1);

  SemanticVersion version;
  // The build is cut off before a hyphen is looked for, because it may contain one: "1.0.0+a-b"
  // has no pre-release.
  if (auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build = std::string(rest.substr(plus + 1));
    for (auto part : split_dots(version.build)) {
      if (!is_identifier(part)) return invalid();
    }
    rest = rest.substr(0, plus);
  }
  // The first hyphen starts the pre-release and later ones belong to its identifiers, so
  // "1.0.0-x-y" yields the single identifier "x-y".
  if (auto dash = rest.find('-'); dash != std::string_view::npos) {
    for (auto part : split_dots(rest.substr(dash + 1))) {
      if (!is_identifier(part) || (is_digits(part) && part.size() > 1 && part[0] == '0')) return invalid();
      version.pre_release.emplace_back(part);
    }
    rest = rest.substr(0, dash);
  }
  auto core = split_dots(rest);
  if (core.size() != 3 || !parse_number(core[0], version.major) || !parse_number(core[1], version.minor) ||
      !parse_number(core[2], version.patch)) {
    return invalid();
  }
  return version;
}

int compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  if (int c = three_way(a.major, b.major)) return c;
  if (int c = three_way(a.minor, b.minor)) return c;
  if (int c = three_way(a.patch, b.patch)) return c;
  if (a.pre_release.empty() || b.pre_release.empty()) {
    if (a.pre_release.empty() && b.pre_release.empty()) return 0;
    return a.pre_release.empty() ? 1 : -1;
  }
  const size_t shared = std::min(a.pre_release.size(), b.pre_release.size());
  for (size_t i = 0; i < shared; ++i) {
    // For "1.3.0-beta.2" against "1.3.0-beta.11", "beta" ties and "2" has fewer digits than "11",
    // so the result is -1.
    if (int c = compare_identifier(a.pre_release[i], b.pre_release[i])) return c;
  }
  // With all shared identifiers equal the longer list wins: "1.0.0-alpha" comes before
  // "1.0.0-alpha.1".
  return three_way(a.pre_release.size(), b.pre_release.size());
}

}  // namespace tavo::update
