/*
 * Checks which RFC 3339 texts are read as dates and how the dates are written out for display.
 */
#include <gtest/gtest.h>

#include "update/update_date.hpp"

namespace tavo::update {
namespace {

TEST(UpdateDate, FormatsPublicationDates) {
  struct Case {
    const char* rfc3339;
    const char* shown;
  };
  // Trailing zeros of the fraction go but one digit stays, and digits past the ninth are cut off,
  // not rounded. The offset is shown as given, without converting the time to UTC. A leap second
  // becomes the last nanosecond of second 59.
  const Case cases[] = {
      {"2024-05-01T09:04:07.25Z", "2024-05-01 9:04:07.25 +00:00:00"},
      {"2024-05-01T09:04:07Z", "2024-05-01 9:04:07.0 +00:00:00"},
      {"2024-05-01T00:00:00.000Z", "2024-05-01 0:00:00.0 +00:00:00"},
      {"2024-12-31T23:59:59.123456789+05:30", "2024-12-31 23:59:59.123456789 +05:30:00"},
      {"2024-12-31T23:59:59.1234567891-08:00", "2024-12-31 23:59:59.123456789 -08:00:00"},
      {"0099-01-02t10:11:12.500z", "0099-01-02 10:11:12.5 +00:00:00"},
      {"2024-02-29T12:00:00-00:00", "2024-02-29 12:00:00.0 +00:00:00"},
      {"2016-12-31T23:59:60Z", "2016-12-31 23:59:59.999999999 +00:00:00"},
  };
  for (const auto& c : cases) {
    auto date = parse_rfc3339(c.rfc3339);
    ASSERT_TRUE(date.ok()) << c.rfc3339 << ": " << date.error();
    EXPECT_EQ(format_update_date(*date), c.shown) << c.rfc3339;
  }
}

TEST(UpdateDate, FormatsYearsBeyondFourDigitsAndNegativeOffsets) {
  // The offset is in seconds: -(3600 + 1800 + 15) is -5415, shown as -01:30:15. The 10 nanoseconds
  // become ".00000001" once the trailing zero is dropped.
  EXPECT_EQ(format_update_date({-44, 3, 15, 7, 5, 9, 10, -(3600 + 1800 + 15)}),
            "-0044-03-15 7:05:09.00000001 -01:30:15");
  EXPECT_EQ(format_update_date({12345, 1, 1, 0, 0, 0, 0, 0}), "12345-01-01 0:00:00.0 +00:00:00");
}

TEST(UpdateDate, RefusesTextsThatAreNotRfc3339) {
  // Second 60 is refused at 12:59 although the first test accepts it at 23:59. February 29 fails
  // in 2023, which is not a leap year, and an offset needs its colon and an hour below 24.
  for (const char* text :
       {"", "2024-05-01", "2024-05-01T09:04:07", "2024-05-01 09:04:07Z", "2024-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
        "2024-04-31T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T09:60:00Z", "2024-05-01T12:59:60Z",
        "2024-05-01T09:04:07.Z", "2024-05-01T09:04:07+0100", "2024-05-01T09:04:07+24:00", "2024-05-01T09:04:07Zx",
        "24-05-01T09:04:07Z", "2024-5-01T09:04:07Z"}) {
    auto date = parse_rfc3339(text);
    ASSERT_FALSE(date.ok()) << text;
    EXPECT_EQ(date.error(), "\"" + std::string(text) + "\" is not an RFC 3339 date");
  }
}

}  // namespace
}  // namespace tavo::update
