#pragma once
// A bound on how deeply a JSON document from outside the process may nest.
// The reader itself copes with any depth, but copying, printing and
// comparing a parsed value recurse once per level, so a small document
// nested a few hundred thousand levels deep would overflow the stack later.
#include <cstddef>
#include <string_view>

namespace tavo {

// Far deeper than any document this application reads or answers.
inline constexpr std::size_t max_json_depth = 128;

// Whether the arrays and objects of `text` nest at most `max_depth` levels.
// Brackets inside strings do not count; a text that is not JSON still gets
// an answer, and the reader judges it afterwards.
bool json_nesting_within(std::string_view text, std::size_t max_depth = max_json_depth);

}  // namespace tavo
