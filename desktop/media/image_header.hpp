#pragma once
// Image formats told by their leading bytes, and the size that a PNG, JPEG,
// GIF or WebP header declares; the pixels are never decoded.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo::media {

enum class ImageFormat { Png, Jpeg, Gif, WebP, Tiff, Dds, Bmp, Ico, RadianceHdr, Avif, OpenExr, Qoi, Pnm, Farbfeld };

// The first signature that matches, in a fixed order; never from a name.
std::optional<ImageFormat> sniff_image_format(std::string_view bytes);

// "image/png", "image/jpeg", "image/gif" or "image/webp"; none for the
// formats that are recognised but not accepted.
std::optional<std::string_view> accepted_image_type(ImageFormat format);

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

inline constexpr std::uint32_t kMaxImageSide = 8192;

// The declared width and height; none for a malformed or truncated header
// or a side above 8192. A side of 0 is reported, not refused.
std::optional<ImageSize> read_image_size(ImageFormat format, std::string_view bytes);

// CRC-32 as PNG chunks carry it.
std::uint32_t crc32_of(std::string_view bytes);

}  // namespace tavo::media
