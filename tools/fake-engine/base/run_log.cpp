/*
 * Gathers the process's ids, arguments, environment and standard streams into one JSON object and
 * hands it to append_json_line. The two helpers turn what cannot be read or has no value into JSON
 * null, so each line carries the same keys whatever the run looks like.
 */
#include "base/run_log.hpp"
#include "base/json_lines.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

extern char** environ;

namespace tavo::fake_engine {
namespace {

nlohmann::json link_target(const char* link) {
  // Passing an error_code keeps a failed read from throwing, so a closed descriptor is logged as
  // null.
  std::error_code error;
  const auto target = std::filesystem::read_symlink(link, error);
  if (error) return nullptr;
  return target.string();
}

nlohmann::json environment() {
  nlohmann::json env = nlohmann::json::object();
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    // Only the first '=' splits, so "A=b=c" becomes key "A" with value "b=c".
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
      env[text] = nullptr;
    } else {
      env[text.substr(0, eq)] = text.substr(eq + 1);
    }
  }
  return env;
}

}  // namespace

void append_run_log(const std::filesystem::path& log_file, int argc, char** argv) {
  nlohmann::ordered_json line;
  line["pid"] = getpid();
  line["ppid"] = getppid();
  line["pgid"] = getpgrp();
  line["sid"] = getsid(0);
  line["argv"] = nlohmann::json::array();
  for (int i = 0; i < argc; ++i) line["argv"].push_back(argv[i]);
  line["env"] = environment();
  line["stdin"] = link_target("/proc/self/fd/0");
  line["stdout"] = link_target("/proc/self/fd/1");
  line["stderr"] = link_target("/proc/self/fd/2");
  line["cwd"] = link_target("/proc/self/cwd");
  append_json_line(log_file, line);
}

}  // namespace tavo::fake_engine
