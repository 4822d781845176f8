/*
 * Appends one JSON line per frame, holding the raw text and, where it parses, the decoded message.
 * The file is opened and closed on each call, and failures go to standard error without stopping
 * the caller.
 */
#include "frame_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace tavo::fake_engine {

void append_frame_log(const std::filesystem::path& log_file, int socket, bool binary, std::string_view payload) {
  nlohmann::ordered_json line;
  line["pid"] = getpid();
  line["socket"] = socket;
  line["type"] = binary ? "binary" : "text";
  line["text"] = std::string(payload);
  const auto message = nlohmann::json::parse(payload, nullptr, false);
  // An unparsable frame and a literal null both give null here; "text" tells them apart.
  line["message"] = message.is_discarded() ? nlohmann::json(nullptr) : message;
  // A frame may hold any bytes; the log must still be one line of JSON.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // O_APPEND puts each write at the current end of the file, even with several writers.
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
