/*
 * Validates UTF-8 and repairs it with replacement characters. Both public functions walk the bytes
 * with one sequence checker, whose sign tells good from bad and whose magnitude is the step. That
 * magnitude is at least 1, so the loops always advance.
 */
#include "common/utf8_text.hpp"

#include <cstdint>

namespace tavo {
namespace {

// Length of the well-formed sequence at `i`; when ill-formed, the negated
// length of its maximal prefix that could still have begun a valid one.
int sequence_at(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  int need;
  // These limits apply to the second byte alone; narrowing them excludes overlong forms (E0, F0),
  // surrogates (ED) and values past U+10FFFF (F4).
  uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    // E2 82 at the end of the text returns -2, so the pair becomes one replacement.
    if (i + k >= s.size()) return -k;
    const uint8_t b = byte(i + k);
    const bool fits = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    // The byte that does not fit is left out of the count and examined afresh as a possible lead.
    if (!fits) return -k;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const int n = sequence_at(bytes, i);
    if (n < 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const int n = sequence_at(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, static_cast<std::size_t>(n)));
      i += static_cast<std::size_t>(n);
    } else {
      out.append("\xEF\xBF\xBD");
      i += static_cast<std::size_t>(-n);
    }
  }
  return out;
}

}  // namespace tavo
