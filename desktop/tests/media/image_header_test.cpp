// Telling image formats by their first bytes and reading declared sizes.
#include "media/image_header.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "media/image_fixtures.hpp"

namespace tavo::media {
namespace {

using namespace std::string_literals;

TEST(ImageHeaderTest, SignaturesAreTestedInOrder) {
  struct Case {
    std::string bytes;
    std::optional<ImageFormat> format;
  };
  // The `s` suffix keeps zero bytes that a plain literal would end at. Bytes that fit both the
  // icon and the AVIF signature count as an icon, because that one is tested first. Those literals
  // are split before `ftyp`, as the `f` would otherwise be read as part of the hex escape.
  const std::vector<Case> cases = {
      {"\x89PNG\r\n\x1a\nrest"s, ImageFormat::Png},
      {"\xff\xd8\xff\xe0"s, ImageFormat::Jpeg},
      {"GIF89a...", ImageFormat::Gif},
      {"GIF87a...", ImageFormat::Gif},
      {"RIFF\x01\x02\x03\x04WEBPVP8 "s, ImageFormat::WebP},
      {"RIFF\x01\x02\x03\x04WAVE"s, std::nullopt},
      {"MM\x00\x2a"s, ImageFormat::Tiff},
      {"II\x2a\x00"s, ImageFormat::Tiff},
      {"DDS |", ImageFormat::Dds},
      {"BM\x00\x00"s, ImageFormat::Bmp},
      {"\x00\x00\x01\x00"s, ImageFormat::Ico},
      {"\x00\x00\x01\x00"
       "ftypavif"s,
       ImageFormat::Ico},
      {"\x00\x00\x00\x20"
       "ftypavif"s,
       ImageFormat::Avif},
      {"#?RADIANCE\n", ImageFormat::RadianceHdr},
      {"\x76\x2f\x31\x01"s, ImageFormat::OpenExr},
      {"qoif", ImageFormat::Qoi},
      {"P1\n", ImageFormat::Pnm},
      {"P7\n", ImageFormat::Pnm},
      {"P8\n", std::nullopt},
      {"farbfeld", ImageFormat::Farbfeld},
      {"farbfel", std::nullopt},
      {"\x89PNG"s, std::nullopt},
      {"hello, world", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(sniff_image_format(c.bytes), c.format) << c.bytes;
  // Being recognised is not the same as being accepted: BMP is sniffed as a format but has no
  // accepted type.
  EXPECT_EQ(accepted_image_type(ImageFormat::WebP), "image/webp");
  EXPECT_EQ(accepted_image_type(ImageFormat::Bmp), std::nullopt);
}

struct Builder {
  std::string name;
  ImageFormat format;
  std::function<std::string(std::uint32_t, std::uint32_t)> build;
  // How many trailing bytes of the fixture the reader does not need.
  std::size_t unread_tail;
};

// The PNG tail is the 12-byte IEND chunk, the JPEG tail the 14-byte scan header plus 4 bytes, and
// the GIF tail its closing semicolon. WebP has none. PNG needs a lambda because a `std::function`
// can't make use of default arguments.
const std::vector<Builder> kBuilders = {
    {"png", ImageFormat::Png, [](auto w, auto h) { return test::png_image(w, h); }, 12},
    {"jpeg", ImageFormat::Jpeg, test::jpeg_image, 18},
    {"gif", ImageFormat::Gif, test::gif_image, 1},
    {"webp lossy", ImageFormat::WebP, test::webp_lossy, 0},
    {"webp lossless", ImageFormat::WebP, test::webp_lossless, 0},
    {"webp extended", ImageFormat::WebP, test::webp_extended, 0},
};

// The limit of 8192 is inclusive and holds for each side separately. The uneven sizes would reveal
// a reader that swaps width and height.
TEST(ImageHeaderTest, ReadsTheDeclaredSizeUpTo8192) {
  for (const auto& b : kBuilders) {
    for (const auto& [w, h] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {640, 480}, {8192, 8192}, {8192, 3}}) {
      const auto size = read_image_size(b.format, b.build(w, h));
      ASSERT_TRUE(size) << b.name << " " << w << "x" << h;
      EXPECT_EQ(size->width, w) << b.name;
      EXPECT_EQ(size->height, h) << b.name;
    }
    EXPECT_FALSE(read_image_size(b.format, b.build(8193, 1))) << b.name;
    EXPECT_FALSE(read_image_size(b.format, b.build(1, 8193))) << b.name;
  }
}

TEST(ImageHeaderTest, TruncatedHeadersAreRefused) {
  for (const auto& b : kBuilders) {
    const std::string whole = b.build(10, 10);
    const std::size_t needed = whole.size() - b.unread_tail;
    // This shows that the tail really is unneeded. The loop then shows that nothing shorter will
    // do, so a wrong `unread_tail` fails in one place or the other.
    EXPECT_TRUE(read_image_size(b.format, whole.substr(0, needed))) << b.name;
    // Cut anywhere before the end of what the reader needs, it must say no.
    for (std::size_t cut = 0; cut < needed; ++cut) {
      EXPECT_FALSE(read_image_size(b.format, whole.substr(0, cut))) << b.name << " cut at " << cut;
    }
  }
}

TEST(ImageHeaderTest, MalformedHeadersAreRefused) {
  std::string bad_crc = test::png_image(10, 10);
  // Byte 29 is the first byte of the IHDR checksum: 8 for the signature, 4 for the length, 4 for
  // the type and 13 for the data.
  bad_crc[29] ^= 1;
  // PNG allows colour type 2 only with a depth of 8 or 16, so 4 is invalid although the checksum
  // is right.
  std::string bad_depth = test::png_image(10, 10, 2, 4);
  std::string idat_first =
      std::string("\x89PNG\r\n\x1a\n", 8) + test::png_chunk("IDAT", "x") + test::png_chunk("IEND", "");
  // The header chunk is valid here, but the file ends without image data, so a readable IHDR is
  // not enough.
  std::string no_idat = std::string("\x89PNG\r\n\x1a\n", 8) +
                        test::png_chunk("IHDR", test::be32(5) + test::be32(5) + std::string("\x08\0\0\0\0", 5)) +
                        test::png_chunk("IEND", "");
  // The scan starts before any frame header. The marker bytes `ff c0` after it must not be taken
  // for one.
  std::string sos_first = "\xff\xd8\xff\xda\x00\x02\xff\xc0"s;
  std::string webp_unknown = test::riff_webp("VP9 ", std::string(10, '\0'));
  std::string vp8_no_start = test::riff_webp("VP8 ", std::string(10, '\0'));
  // The four bytes after 2f are 0x20000000 in little-endian order, which sets bit 29. The two
  // sizes and the alpha flag fill bits 0 to 28, so this is a version of 1 where only 0 is valid.
  std::string vp8l_version = test::riff_webp("VP8L", "\x2f\x00\x00\x00\x20\x00"s);
  for (const auto& [format, bytes] : std::vector<std::pair<ImageFormat, std::string>>{
           {ImageFormat::Png, bad_crc},
           {ImageFormat::Png, bad_depth},
           {ImageFormat::Png, idat_first},
           {ImageFormat::Png, no_idat},
           {ImageFormat::Jpeg, sos_first},
           {ImageFormat::WebP, webp_unknown},
           {ImageFormat::WebP, vp8_no_start},
           {ImageFormat::WebP, vp8l_version},
           {ImageFormat::Gif, test::png_image(1, 1)},
       }) {
    EXPECT_FALSE(read_image_size(format, bytes));
  }
}

// A returned size therefore doesn't mean a usable image: callers have to test for zero sides
// themselves.
TEST(ImageHeaderTest, ZeroSidesAreReportedForTheCallerToRefuse) {
  const auto png = read_image_size(ImageFormat::Png, test::png_image(0, 7));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 0u);
  const auto gif = read_image_size(ImageFormat::Gif, test::gif_image(3, 0));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->height, 0u);
}

// 0xcbf43926 is the well-known check value of CRC-32 for these nine digits. The PNG fixtures use
// the same function, so an error in it would not show up there.
TEST(ImageHeaderTest, ChecksumIsPngsCrc32) { EXPECT_EQ(crc32_of("123456789"), 0xcbf43926u); }

}  // namespace
}  // namespace tavo::media
