#pragma once
// The shell's view of a native window, in physical pixels. The platform layer
// implements it over GTK; tests implement it over plain data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo {

struct PhysicalPosition {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};

struct WindowRect {
  int32_t left = 0;
  int32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const WindowRect&) const = default;
};

// One display's usable area (without panels and docks).
struct DisplayWorkArea {
  int32_t left = 0;
  int32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  double scale = 1.0;
  bool operator==(const DisplayWorkArea&) const = default;
};

class WindowPort {
 public:
  virtual ~WindowPort() = default;

  virtual std::string label() const = 0;
  virtual Result<PhysicalPosition> outer_position() = 0;
  virtual Result<PhysicalSize> outer_size() = 0;
  virtual Result<bool> is_maximized() = 0;
  virtual Result<bool> is_fullscreen() = 0;
  virtual Result<double> scale_factor() = 0;
  // Every attached display, in the platform's order, each with its own scale.
  virtual Result<std::vector<DisplayWorkArea>> displays() = 0;
  virtual Result<std::optional<DisplayWorkArea>> primary_display() = 0;
  // The display the window is on, with that display's own scale factor.
  virtual Result<std::optional<DisplayWorkArea>> current_display() = 0;

  virtual Status set_min_size(PhysicalSize size) = 0;
  virtual Status set_size(PhysicalSize size) = 0;
  virtual Status set_position(PhysicalPosition position) = 0;
  virtual Status show() = 0;
  virtual Status focus() = 0;
};

}  // namespace tavo
