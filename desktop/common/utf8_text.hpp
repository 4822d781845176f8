#pragma once
// UTF-8 checks for bytes that come from files, paths and the environment.
#include <string>
#include <string_view>

namespace tavo {

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Each maximal ill-formed subsequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tavo
