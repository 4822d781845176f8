#pragma once
#include <string>

namespace tavo::fake_engine {

// The wall-clock time `seconds` from now, as an ISO 8601 UTC text.
std::string iso_time_from_now(long long seconds = 0);

}  // namespace tavo::fake_engine
