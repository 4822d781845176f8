#pragma once
// Ends the pause between two looks for an engine's discovery record as soon
// as the record is written, instead of at the end of the pause. The engine
// publishes its record some 20 ms after it starts; sleeping through a whole
// round would add the rest of that round to every start.
//
// Only observes: it never follows a link at the watched place and never
// changes anything on disk. Where inotify cannot be used, every wait is the
// plain sleep.
#include <chrono>
#include <filesystem>
#include <vector>

namespace tavo::engine {

class RecordWatch {
 public:
  explicit RecordWatch(const std::filesystem::path& record);
  ~RecordWatch();
  RecordWatch(const RecordWatch&) = delete;
  RecordWatch& operator=(const RecordWatch&) = delete;

  // Call before each look for the record: forgets what happened before
  // (the look sees it) and watches the record's folder, or the nearest
  // folder on the way to it that exists. A record written after this ends
  // the next wait at once.
  void arm();

  // Waits at most `limit`. True when the record was created, moved into
  // place or closed after writing since `arm`; false when the time ran out.
  bool wait(std::chrono::milliseconds limit);

 private:
  enum class Seen { Nothing, Record, Path };

  void place();
  Seen drain();
  bool record_present() const;
  bool watching_record_folder() const { return level_ == 0; }

  std::filesystem::path record_;
  // The record's folder first, then each folder above it up to "/".
  std::vector<std::filesystem::path> folders_;
  int fd_ = -1;
  int wd_ = -1;
  std::size_t level_ = 0;  // index in `folders_` of the watched folder
};

}  // namespace tavo::engine
