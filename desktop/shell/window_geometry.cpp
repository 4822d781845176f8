/*
 * Decides where the main window belongs on the connected displays and applies that through
 * WindowPort. The recovery path reads the window and display state, lets main_window_recovery
 * choose the work areas to consider, and hands them to offscreen_window_recovery, which returns a
 * rectangle or none. The widening path for extension panes does its own arithmetic on the current
 * display. Edges are summed in 64 bits, because a signed 32-bit origin plus an unsigned 32-bit
 * length fits in neither type.
 */
#include "shell/window_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavo::shell {
namespace {

constexpr int64_t int32_max = std::numeric_limits<int32_t>::max();

bool has_area(const DisplayWorkArea& area) { return area.width > 0 && area.height > 0; }

int64_t right_of(int32_t left, uint32_t width) { return int64_t{left} + int64_t{width}; }

// The comparisons are strict, so rectangles that only share an edge do not intersect: a window at
// left 1920 is off a display spanning 0 to 1920.
bool strictly_intersects(const WindowRect& window, const DisplayWorkArea& area) {
  return area.left < right_of(window.left, window.width) && window.left < right_of(area.left, area.width) &&
         area.top < right_of(window.top, window.height) && window.top < right_of(area.top, area.height);
}

// Each overlap side is at most 2^32 - 1, so the product fits in 64 unsigned bits.
uint64_t overlap_area(const WindowRect& window, const DisplayWorkArea& area) {
  // Callers must have checked strictly_intersects first; otherwise a side could be negative and
  // the unsigned cast would turn it into a huge area.
  const int64_t w = std::min(right_of(window.left, window.width), right_of(area.left, area.width)) -
                    std::max<int64_t>(window.left, area.left);
  const int64_t h = std::min(right_of(window.top, window.height), right_of(area.top, area.height)) -
                    std::max<int64_t>(window.top, area.top);
  return static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
}

// Only the upper end needs a cap, since callers pass values no lower than a work area's 32-bit
// origin.
int32_t capped(int64_t value) { return static_cast<int32_t>(std::min(value, int32_max)); }

// A length of 1100 in a span of 1920 from origin 0 gives (1920 - 1100) / 2 = 410.
int32_t centred(int32_t origin, uint32_t span, uint32_t length) {
  return capped(int64_t{origin} + (int64_t{span} - int64_t{length}) / 2);
}

}  // namespace

uint32_t scale_logical(uint32_t logical, double scale) {
  if (!std::isfinite(scale) || scale <= 0.0) return logical;
  const double scaled = std::round(static_cast<double>(logical) * scale);
  // Saturate before the cast, because converting a double outside the range of uint32_t is
  // undefined behaviour.
  if (scaled >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
    return std::numeric_limits<uint32_t>::max();
  }
  return std::max<uint32_t>(1, static_cast<uint32_t>(scaled));
}

// Picks the display that shows most of the window, or the fallback, then decides whether size or
// place must change. A window of acceptable size that overlaps a candidate by a single pixel gives
// none and stays put.
std::optional<WindowRect> offscreen_window_recovery(const WindowRect& window,
                                                    const std::vector<DisplayWorkArea>& candidates,
                                                    const std::optional<DisplayWorkArea>& fallback) {
  const DisplayWorkArea* target = nullptr;
  if (window.width > 0 && window.height > 0) {
    uint64_t best = 0;
    for (const auto& candidate : candidates) {
      if (!has_area(candidate) || !strictly_intersects(window, candidate)) continue;
      const uint64_t area = overlap_area(window, candidate);
      // On equal overlap the later candidate wins.
      if (target == nullptr || area >= best) {
        target = &candidate;
        best = area;
      }
    }
  }
  const bool offscreen = target == nullptr;
  // A window with a zero side also lands here, as no candidate was tried for it. The fallback need
  // not be one of the candidates.
  if (offscreen) {
    if (fallback && has_area(*fallback)) {
      target = &*fallback;
    } else {
      const auto first = std::find_if(candidates.begin(), candidates.end(), has_area);
      if (first == candidates.end()) return std::nullopt;
      target = &*first;
    }
  }

  const uint32_t min_width = scale_logical(main_min_width, target->scale);
  const uint32_t min_height = scale_logical(main_min_height, target->scale);
  const uint32_t default_width = scale_logical(main_default_width, target->scale);
  const uint32_t default_height = scale_logical(main_default_height, target->scale);

  uint32_t width = 0;
  uint32_t height = 0;
  const bool taller = window.height > target->height;
  // Too small on either side, or too wide, resets both sides to the default. Excess height is
  // handled below, with the same result, while an off-screen window of fitting size keeps its size
  // and is only centred.
  if (window.width < min_width || window.height < min_height || window.width > target->width) {
    width = default_width;
    height = default_height;
  } else if (offscreen || taller) {
    width = taller ? default_width : window.width;
    height = taller ? default_height : window.height;
  } else {
    return std::nullopt;
  }

  // The lower bound is capped at the work area, because std::clamp needs its low bound not to
  // exceed the high one. A 1000 x 800 window on a 1280 x 700 area at scale 1 takes the default
  // 1100 x 760, is cut to 1100 x 700 and lands at left 90, top 0.
  width = std::clamp(width, std::min(target->width, min_width), target->width);
  height = std::clamp(height, std::min(target->height, min_height), target->height);
  return WindowRect{centred(target->left, target->width, width), centred(target->top, target->height, height), width,
                    height};
}

// A usable current display is both sole candidate and fallback, so the window is not sent to
// another display that it overlaps more.
std::optional<WindowRect> main_window_recovery(const WindowRect& window, const std::vector<DisplayWorkArea>& work_areas,
                                               const std::optional<DisplayWorkArea>& primary,
                                               const std::optional<DisplayWorkArea>& current) {
  if (current && has_area(*current)) return offscreen_window_recovery(window, {*current}, current);
  return offscreen_window_recovery(window, work_areas, primary);
}

// Reads everything before the first change, so a failed read leaves the window untouched. A
// failure later on returns at once and does not undo the steps already taken.
Result<bool> recover_main_window_if_offscreen(WindowPort& window, const std::function<Status()>& save_state) {
  // A maximised or full-screen window is placed by the window manager.
  auto maximized = window.is_maximized();
  if (!maximized) return std::move(maximized).take_error();
  if (*maximized) return false;
  auto fullscreen = window.is_fullscreen();
  if (!fullscreen) return std::move(fullscreen).take_error();
  if (*fullscreen) return false;

  auto position = window.outer_position();
  if (!position) return std::move(position).take_error();
  auto size = window.outer_size();
  if (!size) return std::move(size).take_error();
  const WindowRect rect{position->x, position->y, size->width, size->height};

  auto displays = window.displays();
  if (!displays) return std::move(displays).take_error();
  auto primary = window.primary_display();
  if (!primary) return std::move(primary).take_error();
  auto scale = window.scale_factor();
  if (!scale) return std::move(scale).take_error();
  auto current = window.current_display();
  if (!current) return std::move(current).take_error();
  std::optional<DisplayWorkArea> current_area = *current;
  // The window's own scale factor replaces the one reported with the display.
  if (current_area) current_area->scale = *scale;

  std::optional<DisplayWorkArea> reference = current_area ? current_area : *primary;
  if (!reference && !displays->empty()) reference = displays->front();
  if (reference && has_area(*reference)) {
    // The minimum is capped at the work area so a small display can still hold the window. It is
    // set even when no recovery follows.
    const PhysicalSize min_size{std::min(reference->width, scale_logical(main_min_width, reference->scale)),
                                std::min(reference->height, scale_logical(main_min_height, reference->scale))};
    if (auto status = window.set_min_size(min_size); !status) return std::move(status).take_error();
  }

  const auto next = main_window_recovery(rect, *displays, *primary, current_area);
  if (!next) return false;

  if (next->width != rect.width || next->height != rect.height) {
    if (auto status = window.set_size({next->width, next->height}); !status) return std::move(status).take_error();
  }
  if (auto status = window.set_position({next->left, next->top}); !status) return std::move(status).take_error();
  if (auto status = window.show(); !status) return std::move(status).take_error();
  if (auto status = window.focus(); !status) return std::move(status).take_error();
  if (auto status = save_state(); !status) return std::move(status).take_error();
  return true;
}

Result<bool> ensure_extension_window_width(WindowPort& window) {
  auto position = window.outer_position();
  if (!position) return fail("read main window position: " + position.error());
  auto size = window.outer_size();
  if (!size) return fail("read main window size: " + size.error());
  auto display = window.current_display();
  if (!display) return fail("read current monitor: " + display.error());
  if (!display->has_value()) return fail("main window is not on an available monitor");

  const DisplayWorkArea& area = **display;
  const WindowRect rect{position->x, position->y, size->width, size->height};
  if (rect.width == 0 || rect.height == 0 || !has_area(area) || !strictly_intersects(rect, area)) return false;

  // Aims for the scaled target but no wider than the display; a window already that wide is left
  // alone.
  const uint32_t target = std::min(area.width, scale_logical(extension_target_width, area.scale));
  if (rect.width >= target) return false;

  const uint32_t height = std::min(rect.height, area.height);
  // Moves the window only as far as needed. At left 800 on a display spanning 0 to 1920, a target
  // of 1480 allows at most 1920 - 1480 = 440, so left becomes 440. Capping width and height first
  // keeps both clamp ranges valid.
  const int64_t left = std::clamp<int64_t>(rect.left, area.left, right_of(area.left, area.width) - target);
  const int64_t top = std::clamp<int64_t>(rect.top, area.top, right_of(area.top, area.height) - height);

  if (auto status = window.set_size({target, height}); !status) return fail("expand main window: " + status.error());
  if (auto status = window.set_position({capped(left), capped(top)}); !status) {
    return fail("keep expanded main window on-screen: " + status.error());
  }
  return true;
}

}  // namespace tavo::shell
