/*
 * Recognises an image by its leading bytes and reads the size declared in its header structure.
 * read_image_size first confirms the signature, so each format's reader can start behind it. The
 * readers compare the bytes left with what a field needs before indexing, because the integer
 * helpers do no checking of their own. Sizes then pass through within_limits, which applies the
 * common bound.
 */
#include "media/image_header.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace tavo::media {
namespace {

struct Signature {
  std::string_view bytes;  // '?' in `wildcards` positions matches anything
  std::string_view wildcards;
  ImageFormat format;
};

using namespace std::string_view_literals;

// Tested in this order; the first match wins.
const std::array<Signature, 22> kSignatures = {{
    {"\x89PNG\r\n\x1a\n"sv, ""sv, ImageFormat::Png},
    {"\xff\xd8\xff"sv, ""sv, ImageFormat::Jpeg},
    {"GIF89a"sv, ""sv, ImageFormat::Gif},
    {"GIF87a"sv, ""sv, ImageFormat::Gif},
    {"RIFF????WEBP"sv, "....xxxx...."sv, ImageFormat::WebP},
    {"MM\x00\x2a"sv, ""sv, ImageFormat::Tiff},
    {"II\x2a\x00"sv, ""sv, ImageFormat::Tiff},
    {"DDS "sv, ""sv, ImageFormat::Dds},
    {"BM"sv, ""sv, ImageFormat::Bmp},
    {"\x00\x00\x01\x00"sv, ""sv, ImageFormat::Ico},
    {"#?RADIANCE"sv, ""sv, ImageFormat::RadianceHdr},
    {"\x00\x00??ftypavif"sv, "..xx........"sv, ImageFormat::Avif},
    {"\x76\x2f\x31\x01"sv, ""sv, ImageFormat::OpenExr},
    {"qoif"sv, ""sv, ImageFormat::Qoi},
    {"P1"sv, ""sv, ImageFormat::Pnm},
    {"P2"sv, ""sv, ImageFormat::Pnm},
    {"P3"sv, ""sv, ImageFormat::Pnm},
    {"P4"sv, ""sv, ImageFormat::Pnm},
    {"P5"sv, ""sv, ImageFormat::Pnm},
    {"P6"sv, ""sv, ImageFormat::Pnm},
    {"P7"sv, ""sv, ImageFormat::Pnm},
    {"farbfeld"sv, ""sv, ImageFormat::Farbfeld},
}};

bool matches(const Signature& signature, std::string_view bytes) {
  if (bytes.size() < signature.bytes.size()) return false;
  for (std::size_t i = 0; i < signature.bytes.size(); ++i) {
    // A mask shorter than the signature, even an empty one, leaves the remaining positions to
    // match exactly. For WebP, positions 4 to 7 hold the file length and are skipped, while 0 to 3
    // and 8 to 11 are compared.
    const bool any = i < signature.wildcards.size() && signature.wildcards[i] == 'x';
    if (!any && bytes[i] != signature.bytes[i]) return false;
  }
  return true;
}

// The step through unsigned char matters where char is signed: 0xff would otherwise widen to
// 0xffffffff.
std::uint32_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// These readers do not check bounds; the caller must have done so. The bytes 01 02 read as 258
// here and as 513 in le16.
std::uint32_t be16(std::string_view b, std::size_t at) { return byte_at(b, at) << 8 | byte_at(b, at + 1); }
std::uint32_t be32(std::string_view b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le16(std::string_view b, std::size_t at) { return byte_at(b, at) | byte_at(b, at + 1) << 8; }
std::uint32_t le24(std::string_view b, std::size_t at) { return le16(b, at) | byte_at(b, at + 2) << 16; }
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

std::optional<ImageSize> within_limits(std::uint32_t width, std::uint32_t height) {
  // A side of 8192 passes and 8193 does not.
  if (width > kMaxImageSide || height > kMaxImageSide) return std::nullopt;
  return ImageSize{width, height};
}

// Bit depths that PNG allows for each colour type. Palette images (3) stop at 8 bits, types 2, 4
// and 6 allow only 8 or 16, and other values such as 1 or 5 are not colour types.
bool valid_png_depth(std::uint32_t colour, std::uint32_t depth) {
  switch (colour) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// IHDR first, then whole chunks with good checksums up to the first IDAT.
std::optional<ImageSize> png_size(std::string_view b) {
  // Starts behind the eight signature bytes. `at` never passes the end, so the subtractions below
  // cannot wrap.
  std::size_t at = 8;
  bool first = true;
  std::optional<ImageSize> size;
  for (;;) {
    // Twelve bytes are the least a chunk can take: length, type and checksum, four each.
    if (b.size() - at < 12) return std::nullopt;
    const std::uint32_t length = be32(b, at);
    // Subtracting from what is left, rather than adding to `length`, keeps a huge length from
    // overflowing the test.
    if (length > 0x7fffffffu || b.size() - at - 12 < length) return std::nullopt;
    const std::string_view type = b.substr(at + 4, 4);
    const std::string_view data = b.substr(at + 8, length);
    // The checksum covers the type and the data but not the length field, hence 4 + length bytes.
    if (crc32_of(b.substr(at + 4, 4 + length)) != be32(b, at + 8 + length)) return std::nullopt;
    if (first) {
      if (type != "IHDR" || length != 13) return std::nullopt;
      const std::uint32_t width = be32(data, 0), height = be32(data, 4);
      const std::uint32_t depth = byte_at(data, 8), colour = byte_at(data, 9);
      // Compression and filter method must be 0, and interlacing 0 or 1.
      if (!valid_png_depth(colour, depth) || byte_at(data, 10) != 0 || byte_at(data, 11) != 0 ||
          byte_at(data, 12) > 1) {
        return std::nullopt;
      }
      size = within_limits(width, height);
      if (!size) return std::nullopt;
      first = false;
    } else if (type == "IHDR" || type == "IEND") {
      return std::nullopt;
    } else if (type == "IDAT") {
      // The size counts only once a complete IDAT has been reached. Data that ends earlier fails
      // the length checks above.
      return size;
    }
    // After an IHDR of 13 data bytes, the next chunk starts at 8 + 12 + 13 = 33.
    at += 12 + length;
  }
}

// The frame headers lie in 0xc0 to 0xcf, except 0xc4 (Huffman tables), 0xc8 (reserved) and 0xcc
// (arithmetic coding conditions).
bool is_jpeg_frame_marker(std::uint32_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks the marker segments up to the first frame header.
std::optional<ImageSize> jpeg_size(std::string_view b) {
  std::size_t at = 2;
  for (;;) {
    // A marker may follow any number of 0xff fill bytes, so the loop below passes over the whole
    // run.
    if (at >= b.size() || byte_at(b, at) != 0xff) return std::nullopt;
    while (at < b.size() && byte_at(b, at) == 0xff) ++at;
    if (at >= b.size()) return std::nullopt;
    const std::uint32_t marker = byte_at(b, at++);
    if (marker == 0x00) return std::nullopt;
    // These markers stand alone without a length field, so the next marker follows at once.
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
    // A second start of image, the end of image or the start of scan before any frame header means
    // that no size can be found.
    if (marker == 0xd8 || marker == 0xd9 || marker == 0xda) return std::nullopt;
    if (b.size() - at < 2) return std::nullopt;
    const std::uint32_t length = be16(b, at);
    // The length counts its own two bytes. Refusing less than 2 rejects a broken segment.
    if (length < 2 || b.size() - at < length) return std::nullopt;
    if (is_jpeg_frame_marker(marker)) {
      if (length < 8) return std::nullopt;
      const std::uint32_t components = byte_at(b, at + 7);
      // Eight fixed bytes plus three for each component: a frame with three components must have
      // length 17.
      if (components == 0 || length != 8 + 3 * components) return std::nullopt;
      // The frame header stores the height before the width, so the later offset is passed first.
      return within_limits(be16(b, at + 5), be16(b, at + 3));
    }
    at += length;
  }
}

std::optional<ImageSize> gif_size(std::string_view b) {
  // Six signature bytes and the seven-byte screen descriptor.
  if (b.size() < 13) return std::nullopt;
  const std::uint32_t flags = byte_at(b, 10);
  if (flags & 0x80) {
    // The colour table has 2^(n+1) entries of three bytes: n = 0 gives 6 bytes and n = 7 gives
    // 768.
    const std::size_t table = 3u << ((flags & 0x07) + 1);
    if (b.size() - 13 < table) return std::nullopt;
  }
  return within_limits(le16(b, 6), le16(b, 8));
}

std::optional<ImageSize> webp_size(std::string_view b) {
  // Twelve bytes of RIFF header and eight of the first chunk's header.
  if (b.size() < 20) return std::nullopt;
  const std::string_view chunk = b.substr(12, 4);
  const std::uint32_t length = le32(b, 16);
  if (b.size() - 20 < length) return std::nullopt;
  const std::string_view data = b.substr(20, length);
  if (chunk == "VP8 ") {
    // A key frame: its tag's low bit clear, then the start code.
    if (data.size() < 10 || (byte_at(data, 0) & 1) != 0 || data.substr(3, 3) != "\x9d\x01\x2a"sv) return std::nullopt;
    // The low 14 bits are the size; the upper two are a scaling hint and are masked off.
    return within_limits(le16(data, 6) & 0x3fff, le16(data, 8) & 0x3fff);
  }
  if (chunk == "VP8L") {
    if (data.size() < 5 || byte_at(data, 0) != 0x2f) return std::nullopt;
    const std::uint32_t bits = le32(data, 1);
    // The top three bits are the version, which must be 0.
    if ((bits >> 29) != 0) return std::nullopt;
    // Width and height are packed as 14 bits each, stored less one, so a stored 0 means 1.
    return within_limits((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
  }
  if (chunk == "VP8X") {
    if (data.size() < 10) return std::nullopt;
    // The canvas sides are 24-bit values, also stored less one.
    return within_limits(le24(data, 4) + 1, le24(data, 7) + 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageFormat> sniff_image_format(std::string_view bytes) {
  for (const auto& signature : kSignatures) {
    if (matches(signature, bytes)) return signature.format;
  }
  return std::nullopt;
}

std::optional<std::string_view> accepted_image_type(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png:
      return "image/png";
    case ImageFormat::Jpeg:
      return "image/jpeg";
    case ImageFormat::Gif:
      return "image/gif";
    case ImageFormat::WebP:
      return "image/webp";
    default:
      return std::nullopt;
  }
}

std::optional<ImageSize> read_image_size(ImageFormat format, std::string_view bytes) {
  // Also refuses unrecognised bytes, since an empty result never equals a format. The readers
  // depend on this for the signature length they skip.
  if (sniff_image_format(bytes) != format) return std::nullopt;
  switch (format) {
    case ImageFormat::Png:
      return png_size(bytes);
    case ImageFormat::Jpeg:
      return jpeg_size(bytes);
    case ImageFormat::Gif:
      return gif_size(bytes);
    case ImageFormat::WebP:
      return webp_size(bytes);
    default:
      return std::nullopt;
  }
}

std::uint32_t crc32_of(std::string_view bytes) {
  // With a null buffer zlib returns its starting value, so empty input yields 0.
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt at a time.
  while (!bytes.empty()) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
    bytes.remove_prefix(chunk);
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace tavo::media
