#pragma once
// Every frame the engine receives, one JSON line each, so tests can check
// exactly what the desktop sent.
#include <filesystem>
#include <string_view>

namespace tavo::fake_engine {

inline constexpr const char* kFrameLogFileName = "fake-engine-frames.jsonl";

// Appends {"pid","socket","type","text","message"} in one O_APPEND write:
// `socket` numbers the sockets of this run from 1, `type` is "text" or
// "binary", `text` the payload as received and `message` its parsed JSON or
// null. A failure is reported on stderr and does not stop the engine.
void append_frame_log(const std::filesystem::path& log_file, int socket, bool binary, std::string_view payload);

}  // namespace tavo::fake_engine
