/*
 * Adds the offset to the current time in whole seconds and formats it like "2024-05-01T09:04:07Z";
 * a negative offset gives a past time.
 */
#include "base/iso_time.hpp"

#include <chrono>
#include <ctime>

namespace tavo::fake_engine {

std::string iso_time_from_now(long long seconds) {
  const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace tavo::fake_engine
