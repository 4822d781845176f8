#include "engine/record_watch.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <thread>

namespace tavo::engine {

namespace {

constexpr uint32_t folder_mask = IN_ONLYDIR | IN_DONT_FOLLOW | IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

bool is_real_directory(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

RecordWatch::RecordWatch(const std::filesystem::path& record) {
  // Relative to the folder we run in now, so a later change of it does not
  // move what we watch.
  std::error_code error;
  record_ = std::filesystem::absolute(record, error);
  if (error) record_ = record;
  for (auto folder = record_.parent_path();; folder = folder.parent_path()) {
    folders_.push_back(folder);
    if (folder == folder.parent_path()) break;
  }
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

RecordWatch::~RecordWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordWatch::arm() {
  if (fd_ < 0) return;
  // Whatever happened so far is what the caller's next look sees.
  drain();
  place();
}

bool RecordWatch::wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (fd_ >= 0 && wd_ >= 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    const int answer =
        ::poll(&ready, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
    if (answer < 0 && errno != EINTR) break;
    if (answer <= 0) continue;
    switch (drain()) {
      case Seen::Record:
        return true;
      case Seen::Path:
        // A folder on the way appeared, or the watched one went away: watch
        // from where things stand now, and look once, as the record may
        // have come while no watch covered its folder.
        place();
        if (wd_ >= 0 && watching_record_folder() && record_present()) return true;
        break;
      case Seen::Nothing:
        break;
    }
  }
  std::this_thread::sleep_until(deadline);
  return false;
}

// Watches the deepest folder on the way to the record that exists now.
void RecordWatch::place() {
  std::size_t level = 0;
  // Bounded: folders may come and go while we look.
  for (std::size_t tries = 0; tries < 2 * folders_.size() + 2; ++tries) {
    const uint32_t mask = folder_mask | (level == 0 ? IN_CLOSE_WRITE : 0);
    const int wd = ::inotify_add_watch(fd_, folders_[level].c_str(), mask);
    if (wd < 0) {
      if ((errno == ENOENT || errno == ENOTDIR) && level + 1 < folders_.size()) {
        ++level;
        continue;
      }
      // Out of watches, or not allowed to look: the plain pause it is.
      if (wd_ >= 0) ::inotify_rm_watch(fd_, wd_);
      wd_ = -1;
      return;
    }
    if (wd_ >= 0 && wd_ != wd) ::inotify_rm_watch(fd_, wd_);
    wd_ = wd;
    level_ = level;
    // The next folder may have appeared between our look at it and this
    // watch; its creation would then never be reported here.
    if (level > 0 && is_real_directory(folders_[level - 1])) {
      --level;
      continue;
    }
    return;
  }
}

RecordWatch::Seen RecordWatch::drain() {
  const auto awaited = (watching_record_folder() ? record_ : folders_[level_ - 1]).filename().string();
  Seen seen = Seen::Nothing;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t size = ::read(fd_, buffer, sizeof buffer);
    if (size < 0 && errno == EINTR) continue;
    if (size <= 0) return seen;
    for (ssize_t offset = 0; offset < size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        // Lost events may have been the record's.
        seen = Seen::Record;
      } else if (event->wd != wd_ || seen == Seen::Record) {
        // An earlier watch's, or the answer is known already.
      } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
        seen = Seen::Path;
      } else if (event->len > 0 && std::string_view(event->name) == awaited) {
        seen = watching_record_folder() ? Seen::Record : Seen::Path;
      }
    }
  }
}

bool RecordWatch::record_present() const {
  struct stat st {};
  return ::lstat(record_.c_str(), &st) == 0;
}

}  // namespace tavo::engine
