/*
 * Appends one JSON line describing the running process: its ids, arguments, environment, and where
 * its standard streams and working directory point. `main` calls it before loading the scenario,
 * so a run that then fails on a bad scenario is logged too. A log that cannot be written is
 * reported on stderr and does not stop the run.
 */
#include "run_log.hpp"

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

// The `error_code` overload turns an unreadable link into null where the other would throw.
nlohmann::json link_target(const char* link) {
  std::error_code error;
  const auto target = std::filesystem::read_symlink(link, error);
  if (error) return nullptr;
  return target.string();
}

nlohmann::json environment() {
  nlohmann::json env = nlohmann::json::object();
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    // Splits at the first '=' only: "A=b=c" becomes A with the value "b=c".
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
  // Keeps the keys in the order they are set; plain `json` would sort them.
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
  // Arguments and variables may hold any bytes; the log must still be one line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // O_APPEND places each write at the current end of the file, so runs sharing the log do not
  // overwrite one another.
  const int fd = open(log_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "fake engine: cannot open %s: %s\n", log_file.c_str(), std::strerror(errno));
    return;
  }
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::fprintf(stderr, "fake engine: cannot append to %s\n", log_file.c_str());
  }
  close(fd);
}

}  // namespace tavo::fake_engine
