/*
 * Validates, decodes and encodes padded Base64. Decoding runs the fault scan first and passes the
 * text to libsodium when the scan finds nothing, so the detailed messages come from the scan and
 * the bytes from the library. The scan treats the final group apart from the body before it,
 * because padding and leftover bits can occur only there. Empty text has no fault.
 */
#include "common/strict_base64.hpp"

#include <sodium.h>

namespace tavo {
namespace {

bool in_alphabet(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int symbol_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : 63;
}

std::string invalid_symbol(std::size_t offset, unsigned char c) {
  return "Invalid symbol " + std::to_string(c) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

std::optional<std::string> base64_fault(std::string_view text) {
  const std::size_t length = text.size();
  const std::size_t rem = length % 4;
  // A stray byte at the very end (a line break, say) is named as such.
  if (rem == 1) {
    // Checked ahead of the body, so "ab!d" plus a line feed reports offset 4, not offset 2.
    const auto last = static_cast<unsigned char>(text.back());
    if (last != '=' && !in_alphabet(last)) return invalid_symbol(length - 1, last);
  }
  // Every quad but the last holds four symbols; the last may hold padding.
  std::size_t body = length - rem;
  // With length 8 the body is the first 4 bytes and the last quad is examined below; with length 6
  // the body is also 4 and the tail is 2 bytes.
  if (rem == 0) body = body >= 4 ? body - 4 : 0;
  for (std::size_t i = 0; i < body; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!in_alphabet(c)) return invalid_symbol(i, c);
  }

  std::size_t symbols = 0, padding = 0, first_padding = 0;
  unsigned char last_symbol = 0;
  unsigned int bits = 0;
  for (std::size_t i = body; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t in_quad = i - body;
    if (c == '=') {
      if (in_quad < 2) return invalid_symbol(i, c);
      if (padding == 0) first_padding = i;
      ++padding;
      continue;
    }
    // A symbol after padding blames the padding: "ab=c" reports offset 2.
    if (padding > 0) return invalid_symbol(first_padding, '=');
    if (!in_alphabet(c)) return invalid_symbol(i, c);
    last_symbol = c;
    // Packs symbols from the top bit down: the shifts are 26, 20, 14 and 8.
    bits |= static_cast<unsigned int>(symbol_value(c)) << (26 - 6 * symbols);
    ++symbols;
  }
  // Reached with one lone symbol in the tail, as in "abcde", which reports length 5.
  if (length > 0 && symbols < 2) return "Invalid input length: " + std::to_string(body + symbols);
  if ((padding + symbols) % 4 != 0) return std::string("Invalid padding");
  // Bits of the last symbol that no whole byte takes must be zero.
  const std::size_t whole_bytes = symbols * 6 / 8;
  // For two symbols one byte is whole and the mask is 0x00ffffff. "QQ==" packs to 0x41000000 and
  // passes; "QR==" packs to 0x41100000 and fails.
  const unsigned int unused = whole_bytes >= 4 ? 0u : 0xffffffffu >> (whole_bytes * 8);
  if ((bits & unused) != 0) {
    return "Invalid last symbol " + std::to_string(last_symbol) + ", offset " + std::to_string(body + symbols - 1) +
           ".";
  }
  return std::nullopt;
}

Result<std::string> decode_base64_strict(std::string_view text) {
  if (auto fault = base64_fault(text)) return fail(*fault);
  // Three bytes per quad, plus three spare so that the division's remainder cannot leave the
  // buffer short.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t decoded = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                        &decoded, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail("Invalid padding");
  }
  bytes.resize(decoded);
  return bytes;
}

std::string encode_base64(std::string_view bytes) {
  const std::size_t size = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string text(size, '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(size - 1);  // the terminating NUL
  return text;
}

}  // namespace tavo
