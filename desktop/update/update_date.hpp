#pragma once
// Publication dates of release manifests: read as RFC 3339 and written the
// way the front end shows them ("2024-05-01 9:04:07.25 +00:00:00").
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::update {

struct UpdateDate {
  int32_t year = 1970;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint32_t nanosecond = 0;
  int32_t offset_seconds = 0;  // east of UTC
};

Result<UpdateDate> parse_rfc3339(std::string_view text);

std::string format_update_date(const UpdateDate& date);

}  // namespace tavo::update
