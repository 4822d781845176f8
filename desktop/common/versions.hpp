#pragma once
// Versions built into the executable.
#include <algorithm>
#include <string_view>

namespace tavo {

inline constexpr std::string_view desktop_version = "1.2.1";

// The engine's version file as shipped, line break included; the installed
// command-line tool reports the same text.
inline constexpr std::string_view engine_version_text = "1.2.0\n";

// The engine version without surrounding white space.
constexpr std::string_view engine_version() {
  std::string_view text = engine_version_text;
  constexpr std::string_view blank = " \t\r\n\f\v";
  text.remove_prefix(std::min(text.find_first_not_of(blank), text.size()));
  auto last = text.find_last_not_of(blank);
  text.remove_suffix(last == std::string_view::npos ? text.size() : text.size() - last - 1);
  return text;
}

}  // namespace tavo
