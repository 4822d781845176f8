#pragma once
// Objects a webview's page holds by number (an update found by a check, for
// example) until it closes them. Safe to use from any thread.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace tavo {

class ResourceTable {
 public:
  uint32_t add(std::shared_ptr<void> resource) {
    std::lock_guard guard(lock_);
    const uint32_t rid = next_++;
    resources_.emplace(rid, std::move(resource));
    return rid;
  }

  template <class T>
  std::shared_ptr<T> get(uint32_t rid) const {
    std::lock_guard guard(lock_);
    auto it = resources_.find(rid);
    return it == resources_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

  // False when no resource has that id.
  bool close(uint32_t rid) {
    std::lock_guard guard(lock_);
    return resources_.erase(rid) > 0;
  }

 private:
  mutable std::mutex lock_;
  uint32_t next_ = 1;
  std::map<uint32_t, std::shared_ptr<void>> resources_;
};

}  // namespace tavo
