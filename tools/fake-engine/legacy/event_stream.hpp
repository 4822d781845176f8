#pragma once
// The engine's ordered event stream: every notification numbered in one
// stream, and all of them kept in a log in the engine's home, so that a
// restarted engine continues the same stream and can replay it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tavo::fake_engine {

inline constexpr const char* kStreamLogFileName = "serve-events.jsonl";

class EventStream {
 public:
  // Continues the stream logged in `file`, or begins a new one there when
  // the log is missing, damaged or `fresh`; a damaged tail is cut off.
  // Throws std::runtime_error when the log cannot be written.
  EventStream(std::filesystem::path file, bool fresh);
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  const std::string& id() const { return id_; }
  // The last sequence, 0 before the first event.
  long long current() const { return static_cast<long long>(events_.size()); }
  // Every event is kept, so replay can always reach back to the first.
  long long earliest() const { return 1; }

  // Numbers the next event and logs it; answers the whole notification,
  // its params carrying "deliveryCursor" {streamId, sequence}.
  nlohmann::json append(const std::string& method, nlohmann::json params);
  // The notification numbered `sequence`, from 1 to current().
  nlohmann::json event(long long sequence) const;

  // Acknowledges up to `sequence` (never past the last event) and answers
  // the highest sequence acknowledged so far.
  long long acknowledge(long long sequence);

 private:
  void load();
  void rewrite();
  void append_line(const std::string& line);

  std::filesystem::path file_;
  std::string id_;
  // The notifications as sent, sequence i at index i - 1.
  std::vector<std::string> events_;
  long long acknowledged_ = 0;
  int fd_ = -1;
};

}  // namespace tavo::fake_engine
