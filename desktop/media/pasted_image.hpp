#pragma once
// A pasted image, given as Base64 text, stored as a new private file under
// ~/.tavo/desktop/media.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::media {

inline constexpr std::size_t kMaxPastedImageText = 4800000;
inline constexpr std::size_t kMaxPastedImageBytes = 3600000;

// The stored file's path as text. `now` names the file; a clash moves on to
// the next of 32 names of the same stamp.
Result<std::string> store_pasted_image(std::string_view data_base64, std::chrono::system_clock::time_point now);

}  // namespace tavo::media
