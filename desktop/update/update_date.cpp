/*
 * Reads an RFC 3339 timestamp into its separate fields and writes such fields back as text in
 * another layout. The parser walks from the fixed 19-character date and time to the optional
 * fraction and the required offset, and accepts nothing after that. The time stays as written with
 * its offset beside it; neither direction converts to UTC.
 */
#include "update/update_date.hpp"

#include <cstdio>
#include <cstdlib>

namespace tavo::update {
namespace {

// Reads exactly `width` digits at `pos`.
bool digits(std::string_view text, size_t pos, size_t width, int& out) {
  if (pos + width > text.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// month must be 1 to 12, as it indexes the table; the caller tests that first in the same
// condition. By the leap rule 2000 has 29 February days and 1900 has 28.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

Result<UpdateDate> parse_rfc3339(std::string_view text) {
  const auto invalid = [&] { return fail("\"" + std::string(text) + "\" is not an RFC 3339 date"); };
  int year, month, day, hour, minute, second;
  // The length test comes before the first direct index, so short text is refused without reading
  // past its end.
  if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) || text[7] != '-' ||
      !digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') || !digits(text, 11, 2, hour) ||
      text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second)) {
    return invalid();
  }
  // Seconds are left out here because 60 may be a leap second, which is settled after the
  // fraction.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59) {
    return invalid();
  }
  size_t pos = 19;
  uint32_t nanosecond = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    size_t count = 0;
    uint32_t scale = 100'000'000;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count) {
      // Digits past the nanosecond are dropped.
      if (count < 9) {
        // Each digit is worth a tenth of the one before: ".25" adds 200,000,000 and 50,000,000
        // nanoseconds.
        nanosecond += static_cast<uint32_t>(text[pos] - '0') * scale;
        scale /= 10;
      }
    }
    if (count == 0) return invalid();
  }
  if (second == 60) {
    // A leap second only ends the last minute of a day; it is kept as the
    // latest instant of the second before it.
    if (hour != 23 || minute != 59) return invalid();
    second = 59;
    // Replaces the parsed fraction, so this must follow the loop above: 23:59:60.2 is kept as
    // 23:59:59.999999999.
    nanosecond = 999'999'999;
  } else if (second > 59) {
    return invalid();
  }

  int offset = 0;
  if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    int offset_hour, offset_minute;
    if (!digits(text, pos + 1, 2, offset_hour) || pos + 3 >= text.size() || text[pos + 3] != ':' ||
        !digits(text, pos + 4, 2, offset_minute) || offset_hour > 23 || offset_minute > 59) {
      return invalid();
    }
    // The sign applies to hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
    // seconds.
    offset = (offset_hour * 3600 + offset_minute * 60) * (text[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return invalid();
  }
  if (pos != text.size()) return invalid();

  return UpdateDate{year,
                    static_cast<uint8_t>(month),
                    static_cast<uint8_t>(day),
                    static_cast<uint8_t>(hour),
                    static_cast<uint8_t>(minute),
                    static_cast<uint8_t>(second),
                    nanosecond,
                    offset};
}

std::string format_update_date(const UpdateDate& d) {
  char fraction[16];
  // Padding to nine digits keeps the place value, so 5,000,000 becomes "005000000" and is then
  // trimmed to "005". Zero keeps one digit, "0".
  std::snprintf(fraction, sizeof fraction, "%09u", d.nanosecond);
  std::string fraction_text = fraction;
  while (fraction_text.size() > 1 && fraction_text.back() == '0') fraction_text.pop_back();

  // The sign is printed separately from the absolute value, so -12600 splits into 3, 30 and 0 and
  // reads "-03:30:00".
  const int32_t offset = std::abs(d.offset_seconds);
  const long long year = d.year;
  char text[96];
  // The hour alone is not padded, as in "2024-03-05 7:08:09.5 +05:30:00". The year's sign is also
  // written apart, so that its four-digit padding does not count the minus.
  std::snprintf(text, sizeof text, "%s%04lld-%02u-%02u %u:%02u:%02u.%s %c%02d:%02d:%02d", year < 0 ? "-" : "",
                year < 0 ? -year : year, d.month, d.day, d.hour, d.minute, d.second, fraction_text.c_str(),
                d.offset_seconds < 0 ? '-' : '+', offset / 3600, offset / 60 % 60, offset % 60);
  return text;
}

}  // namespace tavo::update
