#pragma once
// Real files, directories and processes for the engine tests: private
// documents with chosen modes, a well-formed Workspace root, and child
// processes that end with the test.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/read_files.hpp"

namespace tavo::test {

namespace fs = std::filesystem;

inline void write_file(const fs::path& path, const std::string& text, mode_t mode = 0600) {
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
  if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod " + path.string());
}

// Missing parents are made owner-only whatever the umask; `path` gets `mode`.
inline void make_dir(const fs::path& path, mode_t mode = 0700) {
  fs::path current;
  for (const auto& part : path) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) == 0) ::chmod(current.c_str(), 0700);
  }
  if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod " + path.string());
}

inline const std::string valid_token(64, 'a');
inline const std::string instance_a = "11111111-2222-4333-8444-555555555555";
inline const std::string instance_b = "99999999-8888-4777-8666-555555555555";

inline nlohmann::json identity_json(const std::string& instance = instance_a) {
  return {{"schemaVersion", 1}, {"kind", "tavo-workspace"}, {"instanceId", instance}};
}

inline nlohmann::json record_json(uint32_t pid, uint16_t port = 41234) {
  return {{"schemaVersion", 2},
          {"capability", "workspace.v1"},
          {"executionMode", "workspace"},
          {"token", valid_token},
          {"port", port},
          {"instanceId", instance_b},
          {"pid", pid}};
}

inline fs::path runtime_dir(const fs::path& root) { return root / "home" / ".tavo" / "workspace-runtime"; }
inline fs::path record_path(const fs::path& root) { return runtime_dir(root) / "serve-v2.json"; }

// The private directories and identity file an engine would create.
inline void make_workspace_root(const fs::path& root, const std::string& identity = identity_json().dump()) {
  for (const auto& dir : {root, root / ".tavo", root / "home", root / "home" / ".tavo", runtime_dir(root)})
    make_dir(dir);
  write_file(root / ".tavo" / "workspace-root-v1.json", identity);
}

inline void write_record(const fs::path& root, const std::string& text, mode_t mode = 0600) {
  write_file(record_path(root), text, mode);
}

// A started program, killed with its process group and reaped at scope end
// unless the test reaped it first.
class ChildProcess {
 public:
  ChildProcess(const fs::path& program, std::vector<std::string> args, bool own_group = false) {
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (own_group) {
      posix_spawnattr_setpgroup(&attr, 0);
      posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    }
    if (posix_spawn(&pid_, program.c_str(), nullptr, &attr, argv.data(), ::environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attr);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void stop() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      reaped_ = true;
    }
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// A live process whose executable is named `tavo`: a copy of sleep.
inline fs::path tavo_named_sleep(const fs::path& dir) {
  const fs::path copy = dir / "tavo";
  fs::copy_file("/bin/sleep", copy, fs::copy_options::overwrite_existing);
  ::chmod(copy.c_str(), 0755);
  return copy;
}

// A pid that no process holds: a child that has exited and been reaped.
inline pid_t dead_pid() {
  ChildProcess child("/bin/true", {});
  const pid_t pid = child.pid();
  child.stop();
  return pid;
}

}  // namespace tavo::test
