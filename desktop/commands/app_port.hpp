#pragma once
// What a command handler may ask of the running application, beside its JSON
// arguments. Implemented by the platform layer; faked in tests.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "commands/file_dialog.hpp"
#include "commands/window_port.hpp"
#include "common/result.hpp"
#include "config/app_config.hpp"

namespace tavo {

class AppPort {
 public:
  virtual ~AppPort() = default;

  virtual const AppConfig& config() const = 0;
  std::string identifier() const { return config().identifier; }
  std::string package_name() const { return config().package.name; }
  // The per-user data directory joined with the identifier.
  virtual Result<std::filesystem::path> app_data_dir() const = 0;
  // nullptr when no window has that label.
  virtual WindowPort* window(std::string_view label) = 0;
  // Creates a window and its webview from a configuration entry.
  virtual Result<WindowPort*> create_window(const WindowConfig& config) = 0;
  // Shows or clears the launcher-entry badge of the named desktop entry.
  virtual Status set_badge(WindowPort& window, std::optional<int64_t> count, const std::string& desktop_entry) = 0;
  // Shows the native file chooser over window "main"; may be called from any
  // thread, and `done` runs on the main thread once the user has answered.
  virtual void show_file_dialog(FileDialogRequest request, FileDialogDone done) = 0;
  // Opens the file with the desktop's default application. Any thread; a
  // worker waits while the main thread hands it over.
  virtual Status open_path(const std::filesystem::path& path) = 0;
  // Shows the item in the file manager. Any thread, as open_path.
  virtual Status reveal_path(const std::filesystem::path& path) = 0;
  // Has the window-state store save every tracked window with all its flags.
  virtual Status save_window_state() = 0;
  // Ends the application through its normal exit path once the main loop has
  // finished the work in hand, so a reply being sent still reaches the page.
  virtual void request_exit() = 0;
  // Starts the application anew and ends this process after the clean-up of
  // a normal exit; does not return unless the new process cannot start.
  virtual Status restart() = 0;
};

}  // namespace tavo
