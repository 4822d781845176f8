/*
 * Splits and trims UTF-8 text at Unicode white space. The splitter decodes one code point at a
 * time and steps by its byte length; trimming reuses the splitter's pieces. Results are views into
 * the caller's text and last no longer than its storage.
 */
#include "common/unicode_space.hpp"

#include <cstddef>

namespace tavo {
namespace {

// Decodes the code point at `at` of valid UTF-8 and its length in bytes.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  // If the text ends too early here, the longer forms below fail their bounds checks too, and
  // control reaches the cut-sequence return.
  if (lead < 0xE0 && at + 1 < text.size()) {
    length = 2;
    // C2 A0 gives (2 << 6) | 0x20 = 0xA0, the no-break space.
    return (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
  }
  if (lead < 0xF0 && at + 2 < text.size()) {
    length = 3;
    return (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  if (at + 3 < text.size()) {
    length = 4;
    return (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
           (byte(3) & 0x3F);
  }
  length = 1;  // a cut sequence: never white space
  return 0xFFFD;
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::vector<std::string_view> split_unicode_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = 1;
    const char32_t c = decode_at(text, at, length);
    if (is_unicode_white_space(c)) {
      // False at leading white space and inside a run, which keeps empty pieces out.
      if (at > start) pieces.push_back(text.substr(start, at - start));
      // Skips the whole encoded space: in "a", C2 A0, "b" the next piece starts at byte 3.
      start = at + length;
    }
    at += length;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  const auto pieces = split_unicode_white_space(text);
  if (pieces.empty()) return {};
  // Both pointers lie in the same text, so the span between them keeps inner white space intact.
  const char* first = pieces.front().data();
  const char* end = pieces.back().data() + pieces.back().size();
  return {first, static_cast<std::size_t>(end - first)};
}

}  // namespace tavo
