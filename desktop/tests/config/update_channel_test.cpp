/*
 * Checks which addresses the updater uses for each channel, and when a configured list meets the
 * release contract. The configuration reader returns the list it finds or says what is wrong with
 * its shape, while the release check compares a list with the built-in stable one.
 */
#include <gtest/gtest.h>

#include "build_settings.hpp"
#include "config/update_channel.hpp"

namespace tavo {
namespace {

TEST(UpdateChannel, StableHasAssetAndRepositoryManifestsInOrder) {
  auto stable = update_channel::endpoints("stable");
  ASSERT_TRUE(stable.ok());
  // Order is part of the result: the asset host comes first and the repository second.
  EXPECT_EQ(stable.value(), (std::vector<std::string>{
                                std::string(build::update_asset_base) + "/tavo/desktop/stable/latest.json",
                                std::string(build::update_repository) + "/releases/latest/download/latest.json"}));
  auto candidate = update_channel::endpoints("candidate");
  ASSERT_TRUE(candidate.ok());
  EXPECT_EQ(candidate.value().size(), 1u);
}

TEST(UpdateChannel, OtherNamesAreUnsupported) {
  // Names must match exactly; neither case nor a trailing space is forgiven.
  for (const char* name : {"Stable", "", "beta", "stable "}) {
    auto r = update_channel::endpoints(name);
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.error(), "Unsupported Tavo update channel");
  }
}

TEST(UpdateChannel, ReadsConfiguredEndpointsWithExactMessages) {
  struct Case {
    nlohmann::json plugins;
    std::string error;
  };
  // nlohmann reads a braced list of pairs that start with a string as an object, so {{"updater",
  // "x"}} is {"updater":"x"}. The faults move from the missing key inwards to a single list item,
  // and an empty error marks the row that succeeds.
  const std::vector<Case> cases = {
      {nlohmann::json::object(), "updater plugin configuration is required"},
      {{{"updater", "x"}}, "updater plugin configuration must be an object"},
      {{{"updater", nlohmann::json::object()}}, "updater endpoints must be an array"},
      {{{"updater", {{"endpoints", "https://a"}}}}, "updater endpoints must be an array"},
      {{{"updater", {{"endpoints", {"https://a", 1}}}}}, "updater endpoints must be strings"},
      {{{"updater", {{"endpoints", {"https://a", "https://b"}}}}}, ""},
  };
  for (const auto& c : cases) {
    auto r = update_channel::release_updater_endpoints(c.plugins);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r.value(), (std::vector<std::string>{"https://a", "https://b"}));
    } else {
      ASSERT_FALSE(r.ok()) << c.plugins.dump();
      EXPECT_EQ(r.error(), c.error);
    }
  }
}

TEST(UpdateChannel, ReleaseContractIsTheStableListExactly) {
  auto stable = update_channel::endpoints("stable").value();
  EXPECT_TRUE(update_channel::meets_release_contract(stable));
  // Swapped, shortened, lengthened and altered lists all fail, down to a single added slash.
  EXPECT_FALSE(update_channel::meets_release_contract({stable[1], stable[0]}));
  EXPECT_FALSE(update_channel::meets_release_contract({stable[0]}));
  EXPECT_FALSE(update_channel::meets_release_contract({stable[0], stable[1], stable[1]}));
  EXPECT_FALSE(update_channel::meets_release_contract({stable[0], stable[1] + "/"}));
}

}  // namespace
}  // namespace tavo
