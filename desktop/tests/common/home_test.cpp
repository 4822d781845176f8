/*
 * Covers two separate ways to find a home directory. user_home reads HOME, then USERPROFILE, and
 * takes the text as it stands; the OS account lookup checks its fields and must not react to those
 * variables. The first two tests run tables of values, while the last compares the real account
 * before and after the environment is changed.
 */
#include "common/home.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/scoped_env.hpp"

namespace tavo {
namespace {

using test::ScopedEnv;

TEST(UserHome, ReadsHomeThenUserProfile) {
  struct Case {
    std::optional<std::string> home;
    std::optional<std::string> profile;
    std::optional<std::string> expected;  // none: the failure
  };
  // An empty variable counts as unset, so "" for HOME falls through to USERPROFILE. Relative
  // paths, missing directories and bytes that are not UTF-8 all pass through unchanged.
  const std::vector<Case> cases = {
      {"/home/ana", "/profiles/ana", "/home/ana"},
      {"", "/profiles/ana", "/profiles/ana"},
      {std::nullopt, "/profiles/ana", "/profiles/ana"},
      {"relative/home", std::nullopt, "relative/home"},
      {"/does/not/exist/", std::nullopt, "/does/not/exist/"},
      {"/home/\xff\xfe", std::nullopt, "/home/\xff\xfe"},
      {"", "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "", std::nullopt},
  };
  for (const auto& c : cases) {
    // Both variables are set in every round, because a value from the machine running the tests
    // could otherwise decide a case.
    ScopedEnv home("HOME", c.home);
    ScopedEnv profile("USERPROFILE", c.profile);
    const auto result = user_home();
    const std::string label = c.home.value_or("<unset>") + " | " + c.profile.value_or("<unset>");
    if (c.expected) {
      ASSERT_TRUE(result.ok()) << label << ": " << result.error();
      // native() compares the exact bytes; comparing paths would treat doubled slashes as one.
      EXPECT_EQ(result->native(), *c.expected) << label;
    } else {
      ASSERT_FALSE(result.ok()) << label;
      EXPECT_EQ(result.error(), "no user home directory (HOME and USERPROFILE are unset)") << label;
    }
  }
}

TEST(OsAccountHome, AccountFieldsAreChecked) {
  struct Case {
    const char* home;
    const char* shell;
    std::optional<std::string> expected_home;  // none: the failure below
    std::optional<std::string> expected_shell;
    std::string failure;
  };
  // An account home must be absolute and more than the root, also when the root is spelled // or
  // /./. A null shell becomes an empty optional, while an empty one stays present as "".
  const std::vector<Case> cases = {
      {"/home/ana", "/bin/zsh", "/home/ana", "/bin/zsh", ""},
      {"/home/ana/", "/bin/sh", "/home/ana/", "/bin/sh", ""},
      {"/home/ana", "", "/home/ana", "", ""},
      {"/home/ana", nullptr, "/home/ana", std::nullopt, ""},
      {"/home/\xc3\x28", nullptr, "/home/\xc3\x28", std::nullopt, ""},
      {nullptr, "/bin/sh", std::nullopt, std::nullopt, "OS account Home unavailable; no data-Home fallback"},
      {"/", "/bin/sh", std::nullopt, std::nullopt, "Invalid OS account Home"},
      {"//", "/bin/sh", std::nullopt, std::nullopt, "Invalid OS account Home"},
      {"/./", "/bin/sh", std::nullopt, std::nullopt, "Invalid OS account Home"},
      {"", "/bin/sh", std::nullopt, std::nullopt, "Invalid OS account Home"},
      {"home/ana", "/bin/sh", std::nullopt, std::nullopt, "Invalid OS account Home"},
  };
  for (const auto& c : cases) {
    // Building a std::string from a null pointer is undefined, so the missing field gets its own
    // label.
    const std::string label = c.home ? c.home : "<no home field>";
    const auto result = account_identity_from_fields(c.home, c.shell);
    if (c.expected_home) {
      ASSERT_TRUE(result.ok()) << label << ": " << result.error();
      EXPECT_EQ(result->home.native(), *c.expected_home) << label;
      EXPECT_EQ(result->shell, c.expected_shell) << label;
    } else {
      ASSERT_FALSE(result.ok()) << label;
      EXPECT_EQ(result.error(), c.failure) << label;
    }
  }
}

TEST(OsAccountHome, IgnoresTheEnvironment) {
  const auto before = os_account_identity();
  ASSERT_TRUE(before.ok()) << before.error();
  EXPECT_TRUE(before->home.is_absolute());

  // A lookup that read HOME would now return /somewhere/else and fail the comparison below.
  ScopedEnv home("HOME", "/somewhere/else");
  ScopedEnv profile("USERPROFILE", std::nullopt);
  const auto after = os_account_identity();
  ASSERT_TRUE(after.ok()) << after.error();
  EXPECT_EQ(after->home, before->home);
  EXPECT_EQ(after->shell, before->shell);
}

}  // namespace
}  // namespace tavo
