/*
 * Checks the parsing of semantic versions and their order, including the largest numbers that fit
 * in 64 bits.
 */
#include <gtest/gtest.h>

#include "update/semantic_version.hpp"

namespace tavo::update {
namespace {

TEST(UpdateSemanticVersion, OrdersByPrecedence) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Numbers compare by value, so 1.10.0 is above 1.9.0 and beta.11 above beta.2. A pre-release is
  // below its release, a numeric part is below a textual one, and build metadata and one leading
  // "v" make no difference.
  const Case cases[] = {
      {"1.2.1", "1.2.1", 0},
      {"v1.2.1", "1.2.1", 0},
      {"1.2.2", "1.2.1", 1},
      {"1.3.0", "1.2.9", 1},
      {"2.0.0", "1.99.99", 1},
      {"1.10.0", "1.9.0", 1},
      {"1.2.1", "1.2.1-rc.1", 1},
      {"1.3.0-alpha", "1.2.1", 1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-alpha.beta", "1.0.0-beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-beta.11", "1.0.0-rc.1", -1},
      {"1.0.0-rc.1", "1.0.0", -1},
      {"1.2.1+build.7", "1.2.1", 0},
      {"18446744073709551615.0.0", "18446744073709551614.0.0", 1},
  };
  for (const auto& c : cases) {
    auto a = parse_semantic_version(c.a);
    auto b = parse_semantic_version(c.b);
    ASSERT_TRUE(a.ok() && b.ok()) << c.a << " " << c.b;
    EXPECT_EQ(compare_precedence(*a, *b), c.expected) << c.a << " vs " << c.b;
    // Swapping the sides must flip the sign, which leaves 0 for equal versions.
    EXPECT_EQ(compare_precedence(*b, *a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(UpdateSemanticVersion, RefusesMalformedVersions) {
  // Leading zeros are refused in pre-release numbers too ("1.2.3-01"). The last text is one more
  // than the largest unsigned 64-bit value, so it must fail and not wrap to 0.
  for (const char* text :
       {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "V1.2.3", "vv1.2.3", "1.2.3-", "1.2.3-a..b", "1.2.3-01",
        "1.2.3+", "1.2.3-a_b", " 1.2.3", "1.2.x", "-1.2.3", "1.2.3 ", "18446744073709551616.0.0"}) {
    auto parsed = parse_semantic_version(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(parsed.error(), "\"" + std::string(text) + "\" is not a semantic version");
  }
}

}  // namespace
}  // namespace tavo::update
