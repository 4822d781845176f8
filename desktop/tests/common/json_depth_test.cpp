/*
 * Checks the nesting limit on raw JSON text, where brackets inside strings do not count.
 */
#include "common/json_depth.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
  // {"a":[{"b":[]}]} nests object, array, object, array, so it passes at 4 and fails at 3. An
  // escaped backslash must not hide the closing quote after it.
  const struct {
    std::string text;
    std::size_t max;
    bool within;
  } cases[] = {
      {"1", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {R"({"a":[{"b":[]}]})", 4, true},
      {R"({"a":[{"b":[]}]})", 3, false},
      {R"(["[[[[", "\"[[["])", 1, true},
      {R"(["\\", [[]]])", 2, false},
      {nested(128), max_json_depth, true},
      {nested(129), max_json_depth, false},
      // Only the depth is judged here; the reader refuses the rest.
      {"]]]][", 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(json_nesting_within(c.text, c.max), c.within) << c.text;
}

TEST(JsonDepth, AnswersForHalfAMillionLevelsWithoutRecursing) {
  // One stack frame per level could overflow the stack here.
  EXPECT_FALSE(json_nesting_within(std::string(500000, '[')));
}

}  // namespace
}  // namespace tavo
