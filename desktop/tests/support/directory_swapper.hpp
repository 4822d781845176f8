#pragma once
// A directory that keeps trading places with a link to another one, on a
// thread of its own, while a test works in it: each swap is one atomic
// exchange of the two names, so the path always names the directory or the
// link. At scope end the directory is back at its path and the link gone.
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace tavo::test {

class DirectorySwapper {
 public:
  DirectorySwapper(std::filesystem::path dir, const std::filesystem::path& elsewhere)
      : dir_(std::move(dir)), link_(dir_.string() + ".swap") {
    std::filesystem::create_directory_symlink(elsewhere, link_);
    thread_ = std::thread([this] {
      while (!stop_) {
        if (::renameat2(AT_FDCWD, dir_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE) == 0) ++swaps_;
        std::this_thread::yield();
      }
    });
  }
  ~DirectorySwapper() {
    stop_ = true;
    thread_.join();
    if (swaps_ % 2 != 0) ::renameat2(AT_FDCWD, dir_.c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE);
    std::filesystem::remove(link_);
  }
  DirectorySwapper(const DirectorySwapper&) = delete;
  DirectorySwapper& operator=(const DirectorySwapper&) = delete;

  // How often the two have traded places so far.
  long swaps() const { return swaps_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path link_;
  std::atomic<bool> stop_{false};
  std::atomic<long> swaps_{0};
  std::thread thread_;
};

}  // namespace tavo::test
