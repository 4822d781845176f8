#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding in its canonical form, no
// white space, no stray bits), with the decoder's own words for a fault.
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo {

// The first fault of `text` as standard padded Base64, e.g.
// "Invalid symbol 10, offset 4."; none when it decodes.
std::optional<std::string> base64_fault(std::string_view text);

// The decoded bytes, or the fault's text.
Result<std::string> decode_base64_strict(std::string_view text);

std::string encode_base64(std::string_view bytes);

}  // namespace tavo
