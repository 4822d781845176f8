// libFuzzer target: the media request checks, the image header readers and
// the Base64 fault finder on arbitrary bytes. The first byte picks the target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/strict_base64.hpp"
#include "media/image_header.hpp"
#include "media/media_request.hpp"

namespace {

void fuzz_request(std::string_view data) {
  // "<method>\n<uri>\n<range value>"
  const auto first = data.find('\n');
  const std::string_view method = data.substr(0, first);
  // With no newline `first` is npos and `first + 1` wraps to 0, so `substr` would hand the method
  // text over a second time as the URI. The test for npos gives an empty URI instead, and the
  // range is treated the same way.
  std::string_view rest = first == std::string_view::npos ? std::string_view() : data.substr(first + 1);
  const auto second = rest.find('\n');
  const std::string_view uri = rest.substr(0, second);
  const std::string range = second == std::string_view::npos ? std::string() : std::string(rest.substr(second + 1));

  const auto id = tavo::media::request_id(method, uri);
  // Refusing the input is a fine outcome. An id that does come back must have the form of a media
  // id, and its URI must have carried no query. The abort is what libFuzzer records as a crash.
  if (id && (!tavo::media::is_media_id(*id) || uri.find('?') != std::string_view::npos)) std::abort();
  const auto forwarded = tavo::media::forwarded_range({{"range", range}});
  // A range may be dropped, but one that is forwarded has to be the same text byte for byte.
  if (forwarded && (*forwarded != range || !tavo::media::is_printable_header_value(*forwarded))) std::abort();
}

void fuzz_image(std::string_view data) {
  const auto format = tavo::media::sniff_image_format(data);
  for (auto candidate : {tavo::media::ImageFormat::Png, tavo::media::ImageFormat::Jpeg, tavo::media::ImageFormat::Gif,
                         tavo::media::ImageFormat::WebP}) {
    const auto size = tavo::media::read_image_size(candidate, data);
    // Each reader gets the same bytes, whatever the sniffer said, so a reader that accepts them
    // must agree with the sniffer. Zero sides pass here.
    if (size && (format != candidate || size->width > tavo::media::kMaxImageSide ||
                 size->height > tavo::media::kMaxImageSide)) {
      std::abort();
    }
  }
}

void fuzz_base64(std::string_view data) {
  const auto decoded = tavo::decode_base64_strict(data);
  // What decodes is canonical: it encodes back to the very same text.
  if (decoded && tavo::encode_base64(decoded.value()) != data) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  // The selector byte is cut off, so a one-byte input reaches its target as an empty view.
  const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  switch (bytes[0] % 3) {
    case 0:
      fuzz_request(data);
      break;
    case 1:
      fuzz_image(data);
      break;
    default:
      fuzz_base64(data);
      break;
  }
  return 0;
}
