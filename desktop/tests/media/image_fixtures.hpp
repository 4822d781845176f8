/*
 * Builds image files in memory by joining fixed signatures with integers in the byte order of each
 * format. PNG chunks and RIFF containers go through a shared wrapper that works out lengths, and
 * for PNG the checksum, so a test can vary the content and still get a consistent frame. Sizes are
 * cut to the width of their field without a check, so callers must stay within what the format can
 * hold. Literals containing a zero byte are given an explicit length, since they would otherwise
 * end at that byte.
 */
#pragma once
// Small image files built byte by byte: just enough header for each format,
// with the declared width and height a test asks for.
#include <cstdint>
#include <string>

#include "media/image_header.hpp"

namespace tavo::test {

// Each cast keeps the low 8 bits, so 640 becomes 00 00 02 80.
inline std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
inline std::string be16(std::uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
inline std::string le16(std::uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
inline std::string le24(std::uint32_t v) { return le16(v) + static_cast<char>(v >> 16); }
inline std::string le32(std::uint32_t v) { return le16(v) + le16(v >> 16); }

inline std::string png_chunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, while the checksum covers the type and the data.
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(media::crc32_of(type + data));
}

// An 8-bit grey PNG unless told otherwise; the image data is a stand-in.
inline std::string png_image(std::uint32_t width, std::uint32_t height, char colour = 0, char depth = 8) {
  // In the file the depth comes before the colour type, the reverse of the parameter order.
  const std::string ihdr = be32(width) + be32(height) + depth + colour + std::string("\0\0\0", 3);
  // The text chunk makes a reader step over a chunk it has no use for before it reaches IDAT.
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("tEXt", std::string("a\0b", 3)) +
         png_chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + png_chunk("IEND", "");
}

inline std::string jpeg_image(std::uint32_t width, std::uint32_t height) {
  // A JPEG segment length includes its own two bytes: 2 + 14 = 16.
  const std::string app0 = std::string("\xff\xe0", 2) + be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  // The height is stored before the width. The length 17 is 8 bytes up to the component count plus
  // 3 for each of the three components.
  std::string sof = std::string("\xff\xc0", 2) + be16(17) + '\x08' + be16(height) + be16(width) + '\x03';
  for (char component = 1; component <= 3; ++component) sof += std::string{component, '\x11', '\x00'};
  const std::string sos =
      std::string("\xff\xda", 2) + be16(12) + std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00", 10);
  return std::string("\xff\xd8", 2) + app0 + sof + sos + std::string("\x00\x00\xff\xd9", 4);
}

inline std::string gif_image(std::uint32_t width, std::uint32_t height) {
  // A global colour table of two entries follows the screen descriptor.
  return "GIF89a" + le16(width) + le16(height) + std::string("\x80\x00\x00", 3) + std::string(6, '\0') + ";";
}

inline std::string riff_webp(const std::string& chunk, const std::string& data) {
  const std::string body = "WEBP" + chunk + le32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

inline std::string webp_lossy(std::uint32_t width, std::uint32_t height) {
  return riff_webp("VP8 ",
                   std::string("\x10\x02\x00\x9d\x01\x2a", 6) + le16(width) + le16(height) + std::string(4, '\0'));
}

inline std::string webp_lossless(std::uint32_t width, std::uint32_t height) {
  // Both sides are stored less one, in 14 bits each: 10x10 gives 9 | 9 << 14 = 147465. A side of 0
  // would wrap round.
  return riff_webp("VP8L", "\x2f" + le32((width - 1) | (height - 1) << 14) + std::string(3, '\0'));
}

inline std::string webp_extended(std::uint32_t width, std::uint32_t height) {
  return riff_webp("VP8X", std::string(4, '\0') + le24(width - 1) + le24(height - 1));
}

}  // namespace tavo::test
