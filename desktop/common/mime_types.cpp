/*
 * Takes the extension of the last path component and looks it up in a fixed table, with a generic
 * binary type as the fallback.
 */
#include "common/mime_types.hpp"

#include <array>
#include <utility>

namespace tavo {

std::string_view mime_type_for_path(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> types{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".webp", "image/webp"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
  }};
  const auto slash = path.rfind('/');
  // The directory part is cut off first, so the dot in "assets.v2/logo" is not taken for an
  // extension.
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const auto ext = name.substr(dot);
    for (const auto& [known, type] : types) {
      // The match is exact and case-sensitive: "app.min.js" gives ".js", but ".PNG" gets the
      // fallback.
      if (ext == known) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace tavo
