/*
 * Keeps a numbered event stream both in memory and in a line-based log: a header line with the
 * stream id, then one line per event. Construction loads the log, keeps its valid beginning and
 * rewrites the file unless it was wholly valid and could be opened for appending. After that each
 * event is added to memory first and then to the log, while replay reads from memory only.
 */
#include "legacy/event_stream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "base/private_file.hpp"
#include "base/random_ids.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxStreamIdLength = 128;

std::string header_line(const std::string& id) { return json{{"streamId", id}}.dump() + "\n"; }

// The message is already serialized JSON, so it is spliced in as it stands, not quoted again as a
// string.
std::string event_line(long long sequence, const std::string& message) {
  return "{\"sequence\":" + std::to_string(sequence) + ",\"message\":" + message + "}\n";
}

// The whole log, or nothing when it is missing or not a plain file.
std::optional<std::string> read_log(const std::filesystem::path& file) {
  // A symbolic link at this path fails to open and so counts as a missing log.
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    text.emplace();
    char chunk[65536];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text->append(chunk, static_cast<std::size_t>(n));
    // A read error discards the part already read, so it is not mistaken for a log with a damaged
    // tail.
    if (n < 0) text.reset();
  }
  close(fd);
  return text;
}

}  // namespace

EventStream::EventStream(std::filesystem::path file, bool fresh) : file_(std::move(file)) {
  // The order matters: load may set the id and the descriptor, a missing id is then made up, and a
  // descriptor still unset means the file has to be written anew.
  if (!fresh) load();
  if (id_.empty()) id_ = "stream-" + random_uuid();
  if (fd_ < 0) rewrite();
}

EventStream::~EventStream() {
  if (fd_ >= 0) close(fd_);
}

void EventStream::load() {
  const auto text = read_log(file_);
  if (!text) return;
  std::size_t at = 0;
  bool whole = true;
  while (at < text->size()) {
    const std::size_t end = text->find('\n', at);
    if (end == std::string::npos) {
      whole = false;
      break;
    }
    // Parsing without exceptions turns a malformed line into a value that is not an object, which
    // the checks below reject.
    const json line = json::parse(text->substr(at, end - at), nullptr, false);
    at = end + 1;
    if (id_.empty()) {
      const auto id = line.is_object() ? line.value("streamId", json()) : json();
      if (!id.is_string() || id.empty() || id.get<std::string>().size() > kMaxStreamIdLength) return;
      id_ = id.get<std::string>();
      continue;
    }
    const bool next = line.is_object() && line.value("sequence", json()) == current() + 1 &&
                      line.contains("message") && line["message"].is_object();
    if (!next) {
      whole = false;
      break;
    }
    events_.push_back(line["message"].dump());
  }
  // Leaving the descriptor unset makes the constructor rewrite the file, which is how a damaged
  // tail is cut off.
  if (id_.empty() || !whole) return;
  fd_ = open(file_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
}

void EventStream::rewrite() {
  std::string text = header_line(id_);
  for (std::size_t i = 0; i < events_.size(); ++i) text += event_line(static_cast<long long>(i + 1), events_[i]);
  replace_file(file_, text, 0600);
  fd_ = open(file_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open " + file_.string() + ": " + std::strerror(errno));
}

json EventStream::append(const std::string& method, json params) {
  // The number is taken before the event is stored, since current() is the size of the list; once
  // it is pushed, current() is this event's own number.
  params["deliveryCursor"] = {{"streamId", id_}, {"sequence", current() + 1}};
  const json message = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
  events_.push_back(message.dump());
  append_line(event_line(current(), events_.back()));
  return message;
}

json EventStream::event(long long sequence) const {
  return json::parse(events_.at(static_cast<std::size_t>(sequence - 1)));
}

long long EventStream::acknowledge(long long sequence) {
  // Never falls and never passes the end: with 5 acknowledged and 8 events, 20 gives 8, and a
  // later 3 still gives 8. The mark is not logged, so it restarts at 0.
  acknowledged_ = std::max(acknowledged_, std::min(sequence, current()));
  return acknowledged_;
}

void EventStream::append_line(const std::string& line) {
  // A failed write leaves the event in memory: this run still replays it.
  if (write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::fprintf(stderr, "fake engine: cannot append to %s\n", file_.c_str());
  }
}

}  // namespace tavo::fake_engine
