/*
 * Pins down how windows are sized and placed in physical pixels, including at the limits of the
 * integer types. Tables of plain values first check the scaling and the choice of a recovery
 * rectangle. The later tests run the same rules against a fake window that records calls and fails
 * on request, which shows the order of the changes, when the state is saved and what is left after
 * an error. An empty expected rectangle means that the window stays where it is.
 */
#include "shell/window_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/fake_window.hpp"

namespace tavo::shell {
namespace {

constexpr uint32_t u32_max = std::numeric_limits<uint32_t>::max();
constexpr int32_t i32_max = std::numeric_limits<int32_t>::max();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The two areas share the edge x = 1920 without overlapping. Centring a 1000 x 700 window gives x
// = (1920 - 1000) / 2 = 460 and y = (1040 - 700) / 2 = 170 on this one, and 1920 + 460 on the
// right one.
const DisplayWorkArea full_hd{0, 0, 1920, 1040, 1.0};
const DisplayWorkArea right_hd{1920, 0, 1920, 1040, 1.0};

// Drops the recorded queries and keeps the changes in call order, so expectations do not depend on
// how often or in what order the window is read.
std::vector<std::string> changes(const FakeWindow& window) {
  std::vector<std::string> out;
  for (const auto& call : window.calls) {
    if (call.rfind("set_", 0) == 0 || call == "show" || call == "focus") out.push_back(call);
  }
  return out;
}

// Halves round up, as 5 x 0.5 = 2.5 gives 3. The result is at least 1, even for 1 x 0.4 or for
// zero, and stops at the largest 32-bit value instead of wrapping. A scale that is zero, negative,
// NaN or infinite counts as 1.
TEST(WindowGeometryScale, ScalesRoundsAndSaturates) {
  struct Case {
    uint32_t logical;
    double scale;
    uint32_t expected;
  };
  const std::vector<Case> cases = {
      {720, 1.0, 720}, {720, 2.0, 1440}, {1100, 1.25, 1375}, {3, 0.5, 2},  // 1.5 rounds up
      {5, 0.5, 3},     {1, 0.4, 1},      {0, 1.0, 1},        {4000000000u, 2.0, u32_max},
      {720, 0.0, 720}, {720, -1.0, 720}, {720, nan, 720},    {720, inf, 720},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scale_logical(c.logical, c.scale), c.expected) << c.logical << " x " << c.scale;
  }
}

struct RecoveryCase {
  std::string name;
  WindowRect window;
  std::vector<DisplayWorkArea> candidates;
  // Tried before the candidates when the window overlaps none of them, and passed over when its
  // width or height is zero.
  std::optional<DisplayWorkArea> fallback;
  std::optional<WindowRect> expected;
};

// The area with the largest overlap is chosen, and the later one on a tie. A window keeps its size
// if it is at least 720 x 480 times the scale and fits the area; otherwise it gets 1100 x 760
// times the scale, cut to the area. It is then centred. A window that overlaps an area and has an
// acceptable size is not moved, even if a single pixel column is visible.
TEST(WindowGeometryRecovery, OffscreenWindowRecoveryCases) {
  // Centring 1000 pixels in this width puts the left edge about two thousand million pixels past
  // the area's start, beyond the signed 32-bit range, so the expected left edge is the largest
  // value.
  const DisplayWorkArea far_right{i32_max - 100, 0, 4000000000u, 1040, 1.0};
  // At scale 2 the minimum is 1440 x 960, so 1000 x 700 becomes 2200 x 1520, placed at (3840 -
  // 2200) / 2 = 820 and (2080 - 1520) / 2 = 280. In the overlap cases the window is 1200 high,
  // more than the area's 1040; that forces a recovery, and the expected position then reveals
  // which area was chosen. The window at x = 1520 with width 800 covers 400 columns of each
  // display, hence a tie.
  const std::vector<RecoveryCase> cases = {
      {"off screen keeps its own size",
       {5000, 5000, 1000, 700},
       {full_hd},
       std::nullopt,
       WindowRect{460, 170, 1000, 700}},
      {"scale 2 lifts below-minimum window to the default",
       {5000, 5000, 1000, 700},
       {{0, 0, 3840, 2080, 2.0}},
       std::nullopt,
       WindowRect{820, 280, 2200, 1520}},
      {"taller than the area gets the default, centred",
       {150, 50, 1200, 900},
       {{100, 50, 1280, 800, 1.0}},
       std::nullopt,
       WindowRect{190, 70, 1100, 760}},
      {"area below the minimum is filled exactly",
       {10, 20, 1000, 700},
       {{10, 20, 500, 400, 1.0}},
       std::nullopt,
       WindowRect{10, 20, 500, 400}},
      {"equal overlap: later area wins",
       {1520, 0, 800, 1200},
       {full_hd, right_hd},
       std::nullopt,
       WindowRect{1920 + 410, 140, 1100, 760}},
      {"equal overlap: later area wins, reversed",
       {1520, 0, 800, 1200},
       {right_hd, full_hd},
       std::nullopt,
       WindowRect{410, 140, 1100, 760}},
      {"larger overlap wins over later area",
       {1000, 0, 1000, 1200},
       {full_hd, right_hd},
       std::nullopt,
       WindowRect{410, 140, 1100, 760}},
      {"one-pixel overlap that fits stays", {1919, 0, 1000, 700}, {full_hd}, std::nullopt, std::nullopt},
      {"on screen at least minimum stays", {100, 100, 1000, 700}, {full_hd}, std::nullopt, std::nullopt},
      {"touching edge is not an overlap",
       {1920, 0, 1000, 700},
       {full_hd},
       std::nullopt,
       WindowRect{460, 170, 1000, 700}},
      {"wider than the area gets the default",
       {0, 0, 2000, 700},
       {full_hd},
       std::nullopt,
       WindowRect{410, 140, 1100, 760}},
      {"below minimum on screen gets the default",
       {0, 0, 700, 700},
       {full_hd},
       std::nullopt,
       WindowRect{410, 140, 1100, 760}},
      {"zero-sized window is off screen", {0, 0, 0, 0}, {full_hd}, std::nullopt, WindowRect{410, 140, 1100, 760}},
      {"scale 0 is unscaled",
       {5000, 5000, 700, 400},
       {{0, 0, 1920, 1040, 0.0}},
       std::nullopt,
       WindowRect{410, 140, 1100, 760}},
      {"scale NaN is unscaled",
       {5000, 5000, 700, 400},
       {{0, 0, 1920, 1040, nan}},
       std::nullopt,
       WindowRect{410, 140, 1100, 760}},
      {"off screen prefers the fallback",
       {-9000, 0, 1000, 700},
       {full_hd},
       right_hd,
       WindowRect{1920 + 460, 170, 1000, 700}},
      {"zero-sized fallback and candidates are skipped",
       {-9000, 0, 1000, 700},
       {{0, 0, 0, 1040, 1.0}, right_hd},
       DisplayWorkArea{0, 0, 1920, 0, 1.0},
       WindowRect{1920 + 460, 170, 1000, 700}},
      {"zero-sized area never intersects",
       {100, 100, 1000, 700},
       {{500, 0, 0, 1040, 1.0}, right_hd},
       std::nullopt,
       WindowRect{1920 + 460, 170, 1000, 700}},
      {"no areas at all", {5000, 5000, 1000, 700}, {}, std::nullopt, std::nullopt},
      {"only zero-sized areas", {5000, 5000, 1000, 700}, {{0, 0, 0, 0, 1.0}}, DisplayWorkArea{}, std::nullopt},
      {"far-right left edge is capped",
       {0, 0, 1000, 700},
       {far_right},
       std::nullopt,
       WindowRect{i32_max, 170, 1000, 700}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offscreen_window_recovery(c.window, c.candidates, c.fallback), c.expected) << c.name;
  }
}

// A current display with a real size is the sole candidate, so a window that lies well on another
// display is still moved to it. Without one, or with a zero-sized one, every area is a candidate
// and the primary is the fallback.
TEST(WindowGeometryRecovery, MainWindowRecoveryChoosesCandidates) {
  struct Case {
    std::string name;
    WindowRect window;
    std::vector<DisplayWorkArea> areas;
    std::optional<DisplayWorkArea> primary;
    std::optional<DisplayWorkArea> current;
    std::optional<WindowRect> expected;
  };
  // In the fourth case the primary is listed second and still wins over the first area. In the
  // last there is no primary, and the first area in the list is taken.
  const std::vector<Case> cases = {
      {"current display is the only candidate",
       {100, 100, 1000, 700},
       {full_hd, right_hd},
       full_hd,
       right_hd,
       WindowRect{1920 + 460, 170, 1000, 700}},
      {"on the current display nothing moves",
       {2000, 100, 1000, 700},
       {full_hd, right_hd},
       full_hd,
       right_hd,
       std::nullopt},
      {"zero-sized current falls back to every area",
       {100, 100, 1000, 700},
       {full_hd, right_hd},
       full_hd,
       DisplayWorkArea{1920, 0, 0, 0, 1.0},
       std::nullopt},
      {"off screen without current goes to the primary",
       {-9000, 0, 1000, 700},
       {full_hd, right_hd},
       right_hd,
       std::nullopt,
       WindowRect{1920 + 460, 170, 1000, 700}},
      {"without primary the first area is used",
       {-9000, 0, 1000, 700},
       {right_hd, full_hd},
       std::nullopt,
       std::nullopt,
       WindowRect{1920 + 460, 170, 1000, 700}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(main_window_recovery(c.window, c.areas, c.primary, c.current), c.expected) << c.name;
  }
}

// A window on one 1920 x 1040 display, reported as the primary.
FakeWindow single_display_window(PhysicalPosition position, PhysicalSize size) {
  FakeWindow window;
  window.position = position;
  window.size = size;
  // The current display stays unset, so recovery has to work from the display list and the
  // primary.
  window.display_list = {full_hd};
  window.primary = full_hd;
  return window;
}

// Stands in for the step that saves the window state: it counts its calls and can be told to fail.
struct Saver {
  int calls = 0;
  std::optional<std::string> failure;
  std::function<Status()> fn() {
    // The callback holds a pointer to this object, so the Saver must outlive it. The count goes up
    // before the failure check, so a failed save is counted too.
    return [this]() -> Status {
      ++calls;
      if (failure) return fail(*failure);
      return {};
    };
  }
};

TEST(RecoverMainWindow, MovesOffscreenWindowKeepingItsSize) {
  auto window = single_display_window({5000, 5000}, {1000, 700});
  Saver saver;
  auto moved = recover_main_window_if_offscreen(window, saver.fn());
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_TRUE(*moved);
  // There is no set_size because 1000 x 700 is acceptable as it is. The minimum size comes before
  // the move, and the window is shown before it takes the focus.
  EXPECT_EQ(changes(window),
            (std::vector<std::string>{"set_min_size 720x480", "set_position 460,170", "show", "focus"}));
  EXPECT_EQ(saver.calls, 1);
}

TEST(RecoverMainWindow, ResizesOnlyWhenTheSizeDiffers) {
  // 500 x 300 is below the minimum, so the default 1100 x 760 applies, at (1920 - 1100) / 2 = 410
  // and (1040 - 760) / 2 = 140. The size is set before the position.
  auto window = single_display_window({5000, 5000}, {500, 300});
  Saver saver;
  auto moved = recover_main_window_if_offscreen(window, saver.fn());
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_TRUE(*moved);
  EXPECT_EQ(changes(window), (std::vector<std::string>{"set_min_size 720x480", "set_size 1100x760",
                                                       "set_position 410,140", "show", "focus"}));
  EXPECT_EQ(saver.calls, 1);
}

// One pixel column at x = 1919 is still on the display. The call reports false and saves nothing,
// but the minimum size is applied all the same.
TEST(RecoverMainWindow, OnScreenWindowOnlyGetsItsMinimumSize) {
  auto window = single_display_window({1919, 0}, {1000, 700});
  Saver saver;
  auto moved = recover_main_window_if_offscreen(window, saver.fn());
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_FALSE(*moved);
  EXPECT_EQ(changes(window), (std::vector<std::string>{"set_min_size 720x480"}));
  EXPECT_EQ(saver.calls, 0);
}

// The reference is the current display, else the primary, else the first in the list. The current
// display is combined with the window's scale, the others with their own: the primary at 1.5 gives
// 1080 x 720 although the window reports 3.0. The minimum never exceeds the work area, so the
// small display yields 600 x 400. A zero-sized current display gives no minimum at all; the search
// does not move on to the next display.
TEST(RecoverMainWindow, MinimumSizeFollowsTheReferenceDisplay) {
  const DisplayWorkArea hidpi{0, 0, 3840, 2080, 1.0};
  const DisplayWorkArea tiny{0, 0, 600, 400, 2.0};
  struct Case {
    std::string name;
    std::vector<DisplayWorkArea> displays;
    std::optional<DisplayWorkArea> primary;
    std::optional<DisplayWorkArea> current;
    double window_scale;
    std::optional<PhysicalSize> expected;
  };
  const std::vector<Case> cases = {
      {"current display with the window's scale", {hidpi}, hidpi, hidpi, 2.0, PhysicalSize{1440, 960}},
      {"current display smaller than the minimum", {tiny}, hidpi, tiny, 1.0, PhysicalSize{600, 400}},
      {"primary with its own scale",
       {hidpi},
       DisplayWorkArea{0, 0, 3840, 2080, 1.5},
       std::nullopt,
       3.0,
       PhysicalSize{1080, 720}},
      {"first display without current or primary",
       {tiny, hidpi},
       std::nullopt,
       std::nullopt,
       1.0,
       PhysicalSize{600, 400}},
      {"zero-sized reference is skipped",
       {hidpi},
       std::nullopt,
       DisplayWorkArea{0, 0, 0, 2080, 1.0},
       1.0,
       std::nullopt},
      {"no display at all", {}, std::nullopt, std::nullopt, 1.0, std::nullopt},
  };
  for (const auto& c : cases) {
    FakeWindow window;
    window.position = {100, 100};
    window.size = {1000, 700};
    window.display_list = c.displays;
    window.primary = c.primary;
    window.current = c.current;
    window.scale = c.window_scale;
    Saver saver;
    auto result = recover_main_window_if_offscreen(window, saver.fn());
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
    // Just the minimum is compared, since a 1000 x 700 window on the small display is resized as
    // well.
    EXPECT_EQ(window.min_size, c.expected) << c.name;
  }
}

// The geometry is one that would otherwise be resized and moved, so an empty list of changes can
// come only from the window's state. Each pass sets exactly one of the two flags.
TEST(RecoverMainWindow, MaximisedOrFullScreenWindowIsLeftAlone) {
  for (const bool maximized : {true, false}) {
    auto window = single_display_window({5000, 5000}, {500, 300});
    window.maximized = maximized;
    window.fullscreen = !maximized;
    Saver saver;
    auto moved = recover_main_window_if_offscreen(window, saver.fn());
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_FALSE(*moved);
    EXPECT_TRUE(changes(window).empty()) << "maximized=" << maximized;
    EXPECT_EQ(saver.calls, 0);
  }
}

// All the reads come before the first change, so a failed read leaves the window untouched. A
// failed change is itself recorded, then nothing further is called, and the changes before it stay
// in place. The error text is passed on without a prefix.
TEST(RecoverMainWindow, FirstFailureEndsTheCallUnchanged) {
  struct Case {
    std::string failing;
    std::vector<std::string> expected_changes;
  };
  const std::vector<Case> cases = {
      {"is_maximized", {}},
      {"is_fullscreen", {}},
      {"outer_position", {}},
      {"outer_size", {}},
      {"displays", {}},
      {"primary_display", {}},
      {"scale_factor", {}},
      {"current_display", {}},
      {"set_min_size", {"set_min_size 720x480"}},
      {"set_size", {"set_min_size 720x480", "set_size 1100x760"}},
      {"set_position", {"set_min_size 720x480", "set_size 1100x760", "set_position 410,140"}},
      {"show", {"set_min_size 720x480", "set_size 1100x760", "set_position 410,140", "show"}},
      {"focus", {"set_min_size 720x480", "set_size 1100x760", "set_position 410,140", "show", "focus"}},
  };
  for (const auto& c : cases) {
    // Off screen and too small, so that every step is reached, set_size included.
    auto window = single_display_window({5000, 5000}, {500, 300});
    window.failures[c.failing] = "platform said no";
    Saver saver;
    auto result = recover_main_window_if_offscreen(window, saver.fn());
    ASSERT_FALSE(result.ok()) << c.failing;
    EXPECT_EQ(result.error(), "platform said no") << c.failing;
    EXPECT_EQ(changes(window), c.expected_changes) << c.failing;
    EXPECT_EQ(saver.calls, 0) << c.failing;
  }

  // Saving is the last step. When it fails the call reports the error, although the window already
  // has the focus.
  auto window = single_display_window({5000, 5000}, {500, 300});
  Saver saver;
  saver.failure = "state file is read-only";
  auto result = recover_main_window_if_offscreen(window, saver.fn());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "state file is read-only");
  EXPECT_TRUE(window.focused);
}

// The target width is 1480 times the display's scale, limited to the area. The left edge moves
// only as far as needed: at 1000 a width of 1480 would end at 2480, so it goes back to 1920 - 1480
// = 440. At scale 2 the target is 2960 and the left edge 3840 - 2960 = 880. A height above the
// area's is cut to it, which also pulls the top to the area's top. Windows that are wide enough,
// zero-sized or off the area are left alone.
TEST(ExtensionWindowWidth, WidensWithinTheWorkArea) {
  struct Case {
    std::string name;
    PhysicalPosition position;
    PhysicalSize size;
    std::optional<DisplayWorkArea> display;
    bool widened;
    PhysicalPosition expected_position;
    PhysicalSize expected_size;
  };
  const std::vector<Case> cases = {
      {"moves left to stay on the area", {1000, 100}, {1200, 700}, full_hd, true, {440, 100}, {1480, 700}},
      {"scale 2 doubles the target",
       {1000, 100},
       {1200, 700},
       DisplayWorkArea{0, 0, 3840, 2080, 2.0},
       true,
       {880, 100},
       {2960, 700}},
      {"target limited to the area width",
       {100, 60},
       {1000, 700},
       DisplayWorkArea{0, 0, 1366, 768, 1.0},
       true,
       {0, 60},
       {1366, 700}},
      {"left kept when there is room", {200, 100}, {1000, 700}, full_hd, true, {200, 100}, {1480, 700}},
      {"left raised to the area's left", {1800, 100}, {1000, 700}, right_hd, true, {1920, 100}, {1480, 700}},
      {"taller than the area",
       {100, 100},
       {1000, 1200},
       DisplayWorkArea{0, 30, 1920, 1040, 1.0},
       true,
       {100, 30},
       {1480, 1040}},
      {"NaN scale uses 1480",
       {100, 100},
       {1000, 700},
       DisplayWorkArea{0, 0, 1920, 1040, nan},
       true,
       {100, 100},
       {1480, 700}},
      {"already wide enough", {100, 100}, {1480, 700}, full_hd, false, {100, 100}, {1480, 700}},
      {"wider than the target", {0, 0}, {1600, 700}, full_hd, false, {0, 0}, {1600, 700}},
      {"outside the work area", {1920, 0}, {1000, 700}, full_hd, false, {1920, 0}, {1000, 700}},
      {"zero-sized window", {100, 100}, {0, 700}, full_hd, false, {100, 100}, {0, 700}},
      {"zero-sized work area",
       {100, 100},
       {1000, 700},
       DisplayWorkArea{0, 0, 1920, 0, 1.0},
       false,
       {100, 100},
       {1000, 700}},
  };
  for (const auto& c : cases) {
    FakeWindow window;
    window.position = c.position;
    window.size = c.size;
    window.current = c.display;
    auto result = ensure_extension_window_width(window);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
    EXPECT_EQ(*result, c.widened) << c.name;
    EXPECT_EQ(window.position, c.expected_position) << c.name;
    EXPECT_EQ(window.size, c.expected_size) << c.name;
    // Equal geometry is not enough here: a set call that repeats the old values would also fail
    // the test.
    if (!c.widened) {
      EXPECT_TRUE(changes(window).empty()) << c.name;
    }
  }
}

// Each error is prefixed with the step that failed, unlike in the recovery of the main window,
// where it is passed on as it came.
TEST(ExtensionWindowWidth, FailuresCarryTheirStep) {
  struct Case {
    std::string failing;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"outer_position", "read main window position: gone"},
      {"outer_size", "read main window size: gone"},
      {"current_display", "read current monitor: gone"},
      {"set_size", "expand main window: gone"},
      {"set_position", "keep expanded main window on-screen: gone"},
  };
  for (const auto& c : cases) {
    FakeWindow window;
    // From x = 1000 the widened window has to move left, so the set_position step is reached.
    window.position = {1000, 100};
    window.size = {1200, 700};
    window.current = full_hd;
    window.failures[c.failing] = "gone";
    auto result = ensure_extension_window_width(window);
    ASSERT_FALSE(result.ok()) << c.failing;
    EXPECT_EQ(result.error(), c.expected);
    // The size is set first and is not rolled back, so the window stays widened when the move
    // fails.
    if (c.failing == "set_position") {
      EXPECT_EQ(window.size, (PhysicalSize{1480, 700}));
    }
  }

  // With no current display the call is an error, whereas a window outside a known work area
  // merely gives false.
  FakeWindow window;
  window.position = {1000, 100};
  window.size = {1200, 700};
  auto result = ensure_extension_window_width(window);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "main window is not on an available monitor");
}

}  // namespace
}  // namespace tavo::shell
