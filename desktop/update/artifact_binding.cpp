/*
 * Compares text only: the URL is reduced to a decoded file name, which must equal a file field of
 * the trusted comment and then carry the announced version. The name is tested first, so when both
 * are wrong the error is about the name.
 */
#include "update/artifact_binding.hpp"

#include <glib.h>

#include <cctype>

namespace tavo::update {
namespace {

bool is_version_char(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+';
}

}  // namespace

std::string artifact_file_name(std::string_view url) {
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::string raw(path);
  char* decoded = g_uri_unescape_string(raw.c_str(), nullptr);
  // GLib returns null for a malformed escape; the name is then used undecoded.
  if (!decoded) return raw;
  std::string name = decoded;
  g_free(decoded);
  return name;
}

bool file_name_carries_version(std::string_view name, std::string_view version) {
  if (version.empty()) return false;
  // A rejected match does not end the search: for 1.3.0 in "11.3.0_1.3.0" the match at 1 follows a
  // digit, and the one at 7 is accepted.
  for (auto at = name.find(version); at != std::string_view::npos; at = name.find(version, at + 1)) {
    const auto end = at + version.size();
    const bool starts = at == 0 || !(std::isdigit(static_cast<unsigned char>(name[at - 1])) || name[at - 1] == '.');
    // A dot may follow when it starts the extension, not another number.
    const bool ends =
        end == name.size() ||
        (name[end] == '.' ? end + 1 == name.size() || !std::isdigit(static_cast<unsigned char>(name[end + 1]))
                          : !is_version_char(name[end]));
    if (starts && ends) return true;
  }
  return false;
}

Status check_artifact_binding(std::string_view trusted_comment, std::string_view url, std::string_view version) {
  const std::string name = artifact_file_name(url);
  bool named = false;
  for (std::string_view rest = trusted_comment; !named;) {
    const auto tab = rest.find('\t');
    // For the last field tab is npos, and substr then takes all that is left.
    named = rest.substr(0, tab) == "file:" + name;
    if (tab == std::string_view::npos) break;
    rest.remove_prefix(tab + 1);
  }
  if (!named) return fail("the signature does not name the file " + name);
  if (!file_name_carries_version(name, version)) {
    return fail("the file name " + name + " does not carry version " + std::string(version));
  }
  return {};
}

}  // namespace tavo::update
