#pragma once
// Fresh identifiers from /dev/urandom.
#include <string>

namespace tavo::fake_engine {

// 64 lower-case hex digits (32 random bytes).
std::string random_token();

// A lower-case UUID version 4, 36 characters.
std::string random_uuid();

}  // namespace tavo::fake_engine
