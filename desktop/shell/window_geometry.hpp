#pragma once
// Keeping the main window on screen and widening it for extension panes.
// All sizes are physical pixels; logical sizes are scaled per display.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "commands/window_port.hpp"
#include "common/result.hpp"

namespace tavo::shell {

inline constexpr uint32_t main_min_width = 720;
inline constexpr uint32_t main_min_height = 480;
inline constexpr uint32_t main_default_width = 1100;
inline constexpr uint32_t main_default_height = 760;
inline constexpr uint32_t extension_target_width = 1480;

// A logical length in physical pixels: max(1, round(L x s)) saturating, or L
// unchanged when s is not a finite positive number.
uint32_t scale_logical(uint32_t logical, double scale);

// Pure geometry: the rectangle the window should move to, or none.
std::optional<WindowRect> offscreen_window_recovery(const WindowRect& window,
                                                    const std::vector<DisplayWorkArea>& candidates,
                                                    const std::optional<DisplayWorkArea>& fallback);

// Pure geometry: which work areas are candidates, then the recovery above.
std::optional<WindowRect> main_window_recovery(const WindowRect& window, const std::vector<DisplayWorkArea>& work_areas,
                                               const std::optional<DisplayWorkArea>& primary,
                                               const std::optional<DisplayWorkArea>& current);

// Brings the window back on screen; true when it moved or resized it.
// `save_state` is called after a move so the new place is remembered.
Result<bool> recover_main_window_if_offscreen(WindowPort& window, const std::function<Status()>& save_state);

// Widens the window for an extension pane; true when it changed.
Result<bool> ensure_extension_window_width(WindowPort& window);

}  // namespace tavo::shell
