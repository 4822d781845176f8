#pragma once
// A scripted application: a plain configuration, named windows, and logs of
// badge requests and created windows. Set `badge_failure` to make set_badge
// fail.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/app_port.hpp"

namespace tavo {

struct FakeApp : AppPort {
  struct BadgeRequest {
    std::string window_label;
    std::optional<int64_t> count;
    std::string desktop_entry;
  };

  FakeApp() {
    app_config.identifier = "com.quarnel.tavo";
    app_config.package.name = "tavo";
  }

  AppConfig app_config;
  std::filesystem::path data_dir = "/tmp/tavo-fake-app-data";
  std::map<std::string, WindowPort*, std::less<>> windows;
  std::vector<std::string> created_windows;
  std::optional<std::string> badge_failure;
  std::vector<BadgeRequest> badge_requests;
  int state_saves = 0;
  int exit_requests = 0;

  const AppConfig& config() const override { return app_config; }
  Result<std::filesystem::path> app_data_dir() const override { return data_dir; }

  WindowPort* window(std::string_view label) override {
    const auto found = windows.find(label);
    return found == windows.end() ? nullptr : found->second;
  }

  // Records the request; a test that needs the window registers it itself.
  Result<WindowPort*> create_window(const WindowConfig& config) override {
    created_windows.push_back(config.label);
    WindowPort* existing = window(config.label);
    if (existing == nullptr) return fail("no fake window for " + config.label);
    return existing;
  }

  Status set_badge(WindowPort& target, std::optional<int64_t> count, const std::string& desktop_entry) override {
    badge_requests.push_back({target.label(), count, desktop_entry});
    if (badge_failure) return fail(*badge_failure);
    return {};
  }

  Status save_window_state() override {
    ++state_saves;
    return {};
  }

  void request_exit() override { ++exit_requests; }

  // Counts restarts; `restart_failure` makes them fail.
  int restarts = 0;
  std::optional<std::string> restart_failure;
  Status restart() override {
    ++restarts;
    if (restart_failure) return fail(*restart_failure);
    return {};
  }

  // Answers every dialog with `dialog_answer` at once and keeps the request.
  std::vector<FileDialogRequest> dialog_requests;
  std::vector<std::filesystem::path> dialog_answer;
  void show_file_dialog(FileDialogRequest request, FileDialogDone done) override {
    dialog_requests.push_back(std::move(request));
    done(dialog_answer);
  }

  // Records what would be opened or revealed; `opener_failure` makes both fail.
  std::vector<std::filesystem::path> opened_paths;
  std::vector<std::filesystem::path> revealed_paths;
  std::optional<std::string> opener_failure;
  Status open_path(const std::filesystem::path& path) override {
    opened_paths.push_back(path);
    if (opener_failure) return fail(*opener_failure);
    return {};
  }
  Status reveal_path(const std::filesystem::path& path) override {
    revealed_paths.push_back(path);
    if (opener_failure) return fail(*opener_failure);
    return {};
  }
};

}  // namespace tavo
