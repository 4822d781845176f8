/*
 * Checks the choice between CPU and GPU painting in two parts: prefer_cpu_rendering decides from
 * plain facts, and has_gpu_render_node finds out from a device directory whether there is a GPU. A
 * temporary directory stands in for the real one.
 */
#include "platform/rendering_policy.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace tavo::platform {
namespace {

struct PolicyCase {
  const char* name;
  RenderingFacts facts;
  bool cpu;
};

TEST(RenderingPolicy, CpuPainterOnlyWithoutAGpuAndNeverAgainstTheUsersChoice) {
  // The facts are, in order, the user's own setting, Mesa's software switch and whether a GPU is
  // present. A value in the first gives false whatever the others say.
  const PolicyCase cases[] = {
      {"gpu present", {std::nullopt, std::nullopt, true}, false},
      {"no gpu", {std::nullopt, std::nullopt, false}, true},
      {"mesa forced to software", {std::nullopt, "1", true}, true},
      {"mesa switch off", {std::nullopt, "0", true}, false},
      {"user asked for gl", {"0", std::nullopt, false}, false},
      {"user asked for cpu", {"1", std::nullopt, true}, false},  // their value is already in place
  };
  for (const auto& c : cases) EXPECT_EQ(prefer_cpu_rendering(c.facts), c.cpu) << c.name;
}

TEST(RenderingPolicy, OnlyAnOpenableRenderNodeCountsAsAGpu) {
  test::TempDir dri;
  EXPECT_FALSE(has_gpu_render_node(dri.path()));
  EXPECT_FALSE(has_gpu_render_node(dri.path() / "missing"));

  std::ofstream(dri.path() / "card0").put('x');
  // The name fits a render node but the link's target does not exist, so it cannot be opened;
  // card0 can be opened but has the wrong name.
  std::filesystem::create_symlink(dri.path() / "gone", dri.path() / "renderD129");
  EXPECT_FALSE(has_gpu_render_node(dri.path()));

  std::ofstream(dri.path() / "renderD128").put('x');
  EXPECT_TRUE(has_gpu_render_node(dri.path()));
}

}  // namespace
}  // namespace tavo::platform
