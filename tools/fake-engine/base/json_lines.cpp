/*
 * Appends one value to a log as a line of JSON, opening and closing the file on each call.
 * Failures go to stderr only.
 */
#include "base/json_lines.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavo::fake_engine {

void append_json_line(const std::filesystem::path& log_file, const nlohmann::ordered_json& line) {
  // Indent -1 keeps the value on one line, and the replace handler keeps invalid UTF-8 from
  // throwing.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const int fd = open(log_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::fprintf(stderr, "fake engine: cannot open %s: %s\n", log_file.c_str(), std::strerror(errno));
    return;
  }
  // A short write is reported, not continued, since the rest could land after another writer's
  // line.
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::fprintf(stderr, "fake engine: cannot append to %s\n", log_file.c_str());
  }
  close(fd);
}

}  // namespace tavo::fake_engine
