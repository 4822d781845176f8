/*
 * Makes random tokens and UUIDs from /dev/urandom bytes written as lowercase hex.
 */
#include "base/random_ids.hpp"

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace tavo::fake_engine {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> random_bytes() {
  std::array<std::uint8_t, N> bytes{};
  std::ifstream urandom("/dev/urandom", std::ios::binary);
  // A short read also throws, so zero filler never passes as random data.
  if (!urandom.read(reinterpret_cast<char*>(bytes.data()), N)) throw std::runtime_error("cannot read /dev/urandom");
  return bytes;
}

void append_hex(std::string& out, std::uint8_t byte) {
  static constexpr char digits[] = "0123456789abcdef";
  // High half first: 0x3f becomes "3f".
  out += digits[byte >> 4];
  out += digits[byte & 0x0f];
}

}  // namespace

std::string random_token() {
  std::string token;
  // 32 bytes give 64 characters.
  for (auto byte : random_bytes<32>()) append_hex(token, byte);
  return token;
}

std::string random_uuid() {
  auto bytes = random_bytes<16>();
  // Keeps the low four bits, so 0xab becomes 0x4b; below, 0xff becomes 0xbf.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  std::string uuid;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
    append_hex(uuid, bytes[i]);
  }
  return uuid;
}

}  // namespace tavo::fake_engine
