#pragma once
// An image the user picked for a presentation, read as a data URL once it
// has shown itself a small, plain, well-formed PNG, JPEG, GIF or WebP that
// did not change while it was read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace tavo::media {

inline constexpr std::uint64_t kMaxPresentationImageBytes = 3000000;
inline constexpr std::uint64_t kMaxPresentationImagePixels = 32000000;

// "data:<media type>;base64,<data>"
Result<std::string> read_presentation_image(const std::filesystem::path& path);

}  // namespace tavo::media
