#pragma once
// What the crash tests share: an application whose data directory is a
// fresh temporary one, and the paths of the files it keeps there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/fake_app.hpp"
#include "support/temp_dir.hpp"

namespace tavo::test {

struct CrashHome {
  TempDir tmp;
  FakeApp app;
  CrashHome() { app.data_dir = tmp.path() / "data" / "com.quarnel.tavo"; }
  std::filesystem::path data() const { return app.data_dir; }
  std::filesystem::path crash_dir() const { return app.data_dir / "crash-reports"; }
  std::filesystem::path pending() const { return crash_dir() / "pending-crash-report.json"; }
  std::filesystem::path restart_marker() const { return app.data_dir / "update-restart.pending"; }
  std::filesystem::path marker_of(long pid) const {
    return crash_dir() / ("desktop-run-" + std::to_string(pid) + ".active");
  }
};

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The id of a process that has ended and been reaped.
inline pid_t dead_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

inline bool is_zombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  return line.find(") Z ") != std::string::npos;
}

}  // namespace tavo::test
