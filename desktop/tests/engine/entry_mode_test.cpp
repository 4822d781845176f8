// The interface choice from the build's identifier and the explicit switch.
#include "engine/entry_mode.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/workspace_commands.hpp"
#include "support/fake_app.hpp"
#include "support/scoped_env.hpp"

namespace tavo::engine {
namespace {

// Runs one table of switch values against two application identifiers, then checks the command
// that takes both inputs from its surroundings. Under the configured identifier, unset or "0"
// gives workspace, "1" gives legacy and other readable text is refused. Under the lab identifier
// the switch has no effect. An empty answer in a row stands for a refusal.
struct EntryCase {
  std::string name;
  std::optional<std::string> value;  // none: unset
  std::string answer;                // empty: refused
};

// Bytes that are not valid Unicode act like an unset switch, whereas an empty string is refused.
// Values are matched exactly, so "01" and " 1" do not pass for "1".
std::vector<EntryCase> entry_cases() {
  return {
      {"Unset", std::nullopt, "workspace"},
      {"Zero", "0", "workspace"},
      {"One", "1", "legacy"},
      {"NotUnicode", std::string("\xFF\xFE"), "workspace"},
      {"Empty", "", ""},
      {"Two", "2", ""},
      {"LeadingZero", "01", ""},
      {"SpaceBefore", " 1", ""},
      {"SpaceAfter", "1 ", ""},
      {"True", "true", ""},
      {"Word", "legacy", ""},
  };
}

class EntryModeTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryModeTest, ConfiguredIdentity) {
  const auto& c = GetParam();
  // A null pointer stands for an unset variable, which keeps it distinct from an empty one.
  auto mode = workspace_entry_mode("com.quarnel.tavo", c.value ? c.value->c_str() : nullptr);
  if (c.answer.empty()) {
    ASSERT_FALSE(mode.ok());
    EXPECT_EQ(mode.error(), "Invalid explicit legacy-entry switch");
  } else {
    ASSERT_TRUE(mode.ok()) << mode.error();
    EXPECT_EQ(*mode, c.answer);
  }
}

// Goes through the same rows, including those refused above, so an invalid switch must not produce
// an error here.
TEST_P(EntryModeTest, LabIdentityIsAlwaysLab) {
  const auto& c = GetParam();
  auto mode = workspace_entry_mode("com.quarnel.tavo.workspace-lab", c.value ? c.value->c_str() : nullptr);
  ASSERT_TRUE(mode.ok()) << mode.error();
  EXPECT_EQ(*mode, "lab");
}

INSTANTIATE_TEST_SUITE_P(Switch, EntryModeTest, ::testing::ValuesIn(entry_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(EntryModeCommandTest, ReadsTheEnvironmentAndTheAppIdentifier) {
  FakeApp app;
  CommandContext ctx;
  ctx.app = &app;
  test::ScopedEnv legacy_entry("TAVO_DESKTOP_LEGACY_ENTRY", "1");
  auto legacy = workspace_entry_mode_command(ctx, Json(nullptr));
  // The variable stays at "1" for both calls, so the change from legacy to lab comes from the
  // identifier alone.
  app.app_config.identifier = "com.quarnel.tavo.workspace-lab";
  auto lab = workspace_entry_mode_command(ctx, Json(nullptr));
  ASSERT_TRUE(legacy.ok());
  EXPECT_EQ(*legacy, Json("legacy"));
  ASSERT_TRUE(lab.ok());
  EXPECT_EQ(*lab, Json("lab"));
}

}  // namespace
}  // namespace tavo::engine
