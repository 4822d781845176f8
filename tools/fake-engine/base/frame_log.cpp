/*
 * Describes one received frame as a JSON object and passes it to append_json_line, which does the
 * writing.
 */
#include "base/frame_log.hpp"
#include "base/json_lines.hpp"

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
  // A payload that is not JSON is logged as null instead of throwing. A payload of literal "null"
  // logs the same message, and only `text` tells them apart.
  const auto message = nlohmann::json::parse(payload, nullptr, false);
  line["message"] = message.is_discarded() ? nlohmann::json(nullptr) : message;
  append_json_line(log_file, line);
}

}  // namespace tavo::fake_engine
