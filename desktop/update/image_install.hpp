#pragma once
// On Linux an update is a single-file application image that replaces the
// running one. It is downloaded into a private staging file beside the
// image and renamed over it only once its signature has verified.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::update {

// The image this process runs from: the file named by APPIMAGE when that is
// set, else the executable itself, links resolved.
Result<std::filesystem::path> running_application_image();

// Removes every staging file of this process that is still there: a
// download in progress, or one verified and never installed. Called when
// the application exits.
void remove_staged_images();

// A file being made in the target's directory. Removed when dropped, unless
// installed.
class StagedImage {
 public:
  // Created exclusively with mode 0600, never through a link.
  static Result<StagedImage> create_beside(const std::filesystem::path& target);

  StagedImage(StagedImage&& other) noexcept;
  StagedImage& operator=(StagedImage&& other) noexcept;
  StagedImage(const StagedImage&) = delete;
  StagedImage& operator=(const StagedImage&) = delete;
  ~StagedImage();

  Status append(std::string_view bytes);
  // Open for reading from the start with pread.
  int fd() const { return fd_; }
  std::filesystem::path path() const { return dir_ / name_; }

  // Mode 0755, flushed, renamed over the target, directory flushed. The file
  // is no longer staged afterwards, whatever the outcome.
  Status install();

 private:
  StagedImage() = default;
  void discard();

  std::filesystem::path dir_;
  std::string name_;
  std::string target_name_;
  int dir_fd_ = -1;
  int fd_ = -1;
};

}  // namespace tavo::update
