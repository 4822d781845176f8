#pragma once
// The saved state of tracked windows, kept in ".window-state.json" in the
// application data directory, keyed by window label.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace tavo::platform {

inline constexpr const char* window_state_file_name = ".window-state.json";

// Physical pixels: outer position and inner size.
struct SavedWindowState {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;
  bool operator==(const SavedWindowState&) const = default;
};

using SavedWindowStates = std::map<std::string, SavedWindowState>;

// Missing or unreadable files give an empty map: a bad state file must never
// keep the window from opening. Entries with bad fields are skipped.
SavedWindowStates load_window_states(const std::filesystem::path& dir);

Status save_window_states(const std::filesystem::path& dir, const SavedWindowStates& states);

}  // namespace tavo::platform
