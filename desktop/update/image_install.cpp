/*
 * Builds a new application image in a hidden file beside the current one and swaps it in by
 * rename. create_beside opens the directory and the file, append fills it, and install checks it,
 * makes it executable, flushes it and renames it over the target. An open fd_ marks the image as
 * still staged; dropping the object before install deletes the file. A mutex-guarded map shared by
 * the whole process lists the staged files by path, so that remove_staged_images can clear them at
 * exit without the objects that own them.
 */
#include "update/image_install.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <utility>

namespace tavo::update {
namespace {

// Reads errno, so it must be called before another system call can overwrite it.
std::string errno_text() { return std::strerror(errno); }

std::string random_suffix() {
  static constexpr char hex[] = "0123456789abcdef";
  std::random_device source;
  std::string suffix;
  for (int i = 0; i < 12; ++i) suffix += hex[source() % 16];
  return suffix;
}

// Every staging file that exists now, with the identity it was created with,
// so an exit can remove those a download or a page left behind.
struct StagedFiles {
  std::mutex lock;
  std::map<std::string, std::pair<dev_t, ino_t>> files;
};

// Allocated and never freed, so a StagedImage destroyed late in the exit still finds a live mutex
// and map.
StagedFiles& staged_files() {
  static StagedFiles* const files = new StagedFiles;  // outlives every static destructor
  return *files;
}

// Keyed by path, with device and inode taken from the open descriptor rather than the name. If
// fstat fails the file is not listed, and its removal is left to the StagedImage itself.
void remember_staged(const std::filesystem::path& path, int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return;
  std::lock_guard guard(staged_files().lock);
  staged_files().files[path.string()] = {info.st_dev, info.st_ino};
}

void forget_staged(const std::filesystem::path& path) {
  std::lock_guard guard(staged_files().lock);
  staged_files().files.erase(path.string());
}

}  // namespace

// Open StagedImage objects keep their descriptors, but their names are gone, so a later install
// fails at its fstatat check.
void remove_staged_images() {
  std::lock_guard guard(staged_files().lock);
  for (const auto& [path, identity] : staged_files().files) {
    struct stat info {};
    // Only the file this process made, never one put there since.
    if (lstat(path.c_str(), &info) == 0 && info.st_dev == identity.first && info.st_ino == identity.second) {
      unlink(path.c_str());
    }
  }
  staged_files().files.clear();
}

Result<std::filesystem::path> running_application_image() {
  std::error_code error;
  if (const char* image = std::getenv("APPIMAGE"); image != nullptr && *image != '\0') {
    auto resolved = std::filesystem::canonical(image, error);
    if (error) return fail("cannot find the application image " + std::string(image) + ": " + error.message());
    return resolved;
  }
  auto resolved = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return fail("cannot find the running executable: " + error.message());
  // Once replaced, the running file is shown as deleted; its name is still
  // where the application lives.
  constexpr std::string_view replaced = " (deleted)";
  std::string text = resolved.string();
  // For example, "/opt/tavo (deleted)" becomes "/opt/tavo".
  if (text.ends_with(replaced)) text.resize(text.size() - replaced.size());
  return std::filesystem::path(text);
}

Result<StagedImage> StagedImage::create_beside(const std::filesystem::path& target) {
  StagedImage staged;
  // Staging in the target's own directory keeps both names on one file system, which rename needs.
  // A bare file name has no parent path, so "." stands for it.
  staged.dir_ = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  staged.target_name_ = target.filename().string();
  if (staged.target_name_.empty()) return fail("no application image to update");
  staged.dir_fd_ = open(staged.dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (staged.dir_fd_ < 0) return fail("cannot open " + staged.dir_.string() + ": " + errno_text());
  for (int attempt = 0; attempt < 8 && staged.fd_ < 0; ++attempt) {
    staged.name_ = "." + staged.target_name_ + ".update-" + random_suffix();
    staged.fd_ = openat(staged.dir_fd_, staged.name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Just a name collision is worth another random suffix, up to eight tries; other errors, such
    // as a read-only directory, would come back the same.
    if (staged.fd_ < 0 && errno != EEXIST) break;
  }
  if (staged.fd_ < 0) {
    return fail("cannot create a staging file in " + staged.dir_.string() + ": " + errno_text());
  }
  remember_staged(staged.path(), staged.fd_);
  return staged;
}

StagedImage::StagedImage(StagedImage&& other) noexcept { *this = std::move(other); }

// Drops what this object was staging, then takes over both descriptors. The source is left with -1
// in each, so its destructor neither deletes nor closes anything. The map needs no change because
// the path stays the same.
StagedImage& StagedImage::operator=(StagedImage&& other) noexcept {
  if (this != &other) {
    discard();
    dir_ = std::move(other.dir_);
    name_ = std::move(other.name_);
    target_name_ = std::move(other.target_name_);
    dir_fd_ = std::exchange(other.dir_fd_, -1);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

StagedImage::~StagedImage() { discard(); }

// Does nothing on a moved-from or installed image, where both descriptors are -1. The directory is
// closed last because unlinkat needs it.
void StagedImage::discard() {
  if (fd_ >= 0) {
    forget_staged(path());
    unlinkat(dir_fd_, name_.c_str(), 0);
    close(fd_);
    fd_ = -1;
  }
  if (dir_fd_ >= 0) {
    close(dir_fd_);
    dir_fd_ = -1;
  }
}

Status StagedImage::append(std::string_view bytes) {
  if (fd_ < 0) return fail("the staging file is closed");
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot write " + path().string() + ": " + errno_text());
    // write may take fewer bytes than offered: if 4 of 10 are written, the loop goes on with the
    // remaining 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

// Makes no signature check of its own, so that has to be done on fd() first, with no append in
// between.
Status StagedImage::install() {
  if (fd_ < 0) return fail("the staging file is closed");
  // The message is built before this runs, so errno is read before the cleanup calls in discard
  // can change it.
  const auto failed = [this](const std::string& message) {
    discard();
    return fail(message);
  };
  // Only the file written here may go in place of the application.
  struct stat ours {
  }, named{};
  if (fstat(fd_, &ours) != 0 || fstatat(dir_fd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
    return failed("cannot inspect " + path().string() + ": " + errno_text());
  }
  if (ours.st_dev != named.st_dev || ours.st_ino != named.st_ino) {
    return failed("the staging file " + path().string() + " was replaced");
  }
  const std::string target = (dir_ / target_name_).string();
  struct stat current {};
  // A link or directory under the target's name is refused. A missing target passes, and the
  // rename then creates it.
  if (fstatat(dir_fd_, target_name_.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(current.st_mode)) {
    return failed(target + " is not a regular file");
  }
  if (fchmod(fd_, 0755) != 0) return failed("cannot make " + path().string() + " executable: " + errno_text());
  // Contents and mode must reach the disk before the rename; otherwise a crash could leave the
  // application's name on an incomplete file.
  if (fsync(fd_) != 0) return failed("cannot flush " + path().string() + ": " + errno_text());
  if (renameat(dir_fd_, name_.c_str(), dir_fd_, target_name_.c_str()) != 0) {
    return failed("cannot replace " + target + ": " + errno_text());
  }
  forget_staged(path());
  close(fd_);
  fd_ = -1;
  // Should this flush fail, a crash can at worst bring back the old image,
  // which still runs; the install itself has happened.
  (void)fsync(dir_fd_);
  close(dir_fd_);
  dir_fd_ = -1;
  return {};
}

}  // namespace tavo::update
