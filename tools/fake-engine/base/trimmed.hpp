#pragma once
#include <string>

namespace tavo::fake_engine {

// `text` without leading and trailing blanks, tabs and line ends.
inline std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace tavo::fake_engine
