// The engine connection kept for the media code.
#include "engine/engine_connection.hpp"

#include <gtest/gtest.h>

namespace tavo::engine {
namespace {

// Follows one remembered connection through a valid pair, a run of invalid ones and a second valid
// pair. The order matters, because the ignored pairs are judged by the first one still being
// there.
TEST(EngineConnectionTest, KeepsOnlyValidPairsAndIsNeverCleared) {
  const std::string first(64, 'b');
  remember(40001, first);
  ASSERT_TRUE(remembered_connection().has_value());

  // Each pair breaks one rule: port 0, upper-case digits, 63 or 65 characters, a non-hex letter,
  // or no token.
  const std::vector<std::pair<uint16_t, std::string>> ignored = {
      {0, std::string(64, 'c')},     {40002, std::string(64, 'C')},       {40002, std::string(63, 'c')},
      {40002, std::string(65, 'c')}, {40002, std::string(63, 'c') + "g"}, {40002, ""},
  };
  for (const auto& [port, token] : ignored) {
    remember(port, token);
    const auto kept = remembered_connection();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->port, 40001) << token;
    EXPECT_EQ(kept->token, first) << token;
  }

  // Uses all sixteen lower-case hex digits, and a valid pair replaces the old one whole.
  const std::string second = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  remember(40003, second);
  EXPECT_EQ(remembered_connection()->port, 40003);
  EXPECT_EQ(remembered_connection()->token, second);
}

}  // namespace
}  // namespace tavo::engine
