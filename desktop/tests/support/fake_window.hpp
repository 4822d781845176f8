/*
 * Stands in for a real window by keeping its state in public fields that a test sets up and
 * inspects directly. Queries go through answer() and changes through change(); both log the call
 * first, then look for a scripted failure, and only then return the value or touch the state. A
 * failing call therefore still shows in the log but leaves the fields as they were. label() goes
 * through neither, so it is not logged and cannot be made to fail.
 */
#pragma once
// A scripted window: plain state, a log of every call, and per-operation
// failures. Operations that change the window update the state fields.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commands/window_port.hpp"

namespace tavo {

// Readable failure output for the geometry types.
inline void PrintTo(const PhysicalPosition& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const PhysicalSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
// GoogleTest finds PrintTo by argument-dependent lookup, so an overload has to live in the
// namespace of the type it prints.
inline void PrintTo(const WindowRect& r, std::ostream* os) {
  *os << r.width << "x" << r.height << " at (" << r.left << ", " << r.top << ")";
}

struct FakeWindow : WindowPort {
  std::string window_label = "main";
  PhysicalPosition position;
  PhysicalSize size{1100, 760};
  bool maximized = false;
  bool fullscreen = false;
  double scale = 1.0;
  std::vector<DisplayWorkArea> display_list;
  std::optional<DisplayWorkArea> primary;
  std::optional<DisplayWorkArea> current;
  std::optional<PhysicalSize> min_size;
  bool visible = false;
  bool focused = false;

  // Operation name (as logged) -> error message it answers.
  std::map<std::string, std::string> failures;
  // One entry per call: the operation name, then its arguments for changes.
  std::vector<std::string> calls;

  // Matches a whole operation name, with or without arguments: "set_size" finds "set_size
  // 1100x760", but "set" finds nothing because no space follows it there.
  bool called(const std::string& operation) const {
    for (const auto& call : calls) {
      if (call == operation || call.rfind(operation + " ", 0) == 0) return true;
    }
    return false;
  }

  std::string label() const override { return window_label; }
  Result<PhysicalPosition> outer_position() override { return answer("outer_position", position); }
  Result<PhysicalSize> outer_size() override { return answer("outer_size", size); }
  Result<bool> is_maximized() override { return answer("is_maximized", maximized); }
  Result<bool> is_fullscreen() override { return answer("is_fullscreen", fullscreen); }
  Result<double> scale_factor() override { return answer("scale_factor", scale); }
  Result<std::vector<DisplayWorkArea>> displays() override { return answer("displays", display_list); }
  Result<std::optional<DisplayWorkArea>> primary_display() override { return answer("primary_display", primary); }
  Result<std::optional<DisplayWorkArea>> current_display() override { return answer("current_display", current); }

  Status set_min_size(PhysicalSize value) override {
    // Only the minimum is stored; `size` keeps its value even when it is smaller than the new
    // minimum.
    return change("set_min_size " + text(value), [&] { min_size = value; });
  }
  Status set_size(PhysicalSize value) override {
    return change("set_size " + text(value), [&] { size = value; });
  }
  Status set_position(PhysicalPosition value) override {
    return change("set_position " + std::to_string(value.x) + "," + std::to_string(value.y), [&] { position = value; });
  }
  Status show() override {
    return change("show", [&] { visible = true; });
  }
  Status focus() override {
    return change("focus", [&] { focused = true; });
  }

 private:
  static std::string text(PhysicalSize value) {
    return std::to_string(value.width) + "x" + std::to_string(value.height);
  }

  // A null pointer means no failure is scripted. An entry with an empty message is still a
  // failure, which a plain string result could not tell apart.
  const std::string* failure_for(const std::string& operation) const {
    const auto found = failures.find(operation);
    return found == failures.end() ? nullptr : &found->second;
  }

  // The operation is logged without arguments, so the log entry and the key in `failures` are the
  // same text.
  template <class T>
  Result<T> answer(const std::string& operation, const T& value) {
    calls.push_back(operation);
    if (const auto* message = failure_for(operation)) return fail(*message);
    return value;
  }

  // `apply` runs before this returns, so the callers' lambdas may capture their parameters by
  // reference.
  template <class Apply>
  Status change(const std::string& call, Apply apply) {
    calls.push_back(call);
    // Failures are keyed by name alone, so the arguments are cut off at the first space: "set_size
    // 800x600" looks up "set_size". "show" has no space, find() gives npos and substr() keeps the
    // whole text.
    if (const auto* message = failure_for(call.substr(0, call.find(' ')))) return fail(*message);
    apply();
    return {};
  }
};

}  // namespace tavo
