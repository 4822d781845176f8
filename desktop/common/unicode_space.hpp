#pragma once
// White space by the Unicode White_Space property, over UTF-8 text. Output
// of child processes is split and trimmed this way, so a no-break space or
// an ideographic space separates words as a line feed does.
#include <string_view>
#include <vector>

namespace tavo {

bool is_unicode_white_space(char32_t c);

// The pieces between runs of white space; no empty pieces. `text` must be
// valid UTF-8.
std::vector<std::string_view> split_unicode_white_space(std::string_view text);

// `text` without white space at either end. `text` must be valid UTF-8.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace tavo
