#pragma once
// Objects a webview's page holds by number (an update found by a check, for
// example) until it closes them. Safe to use from any thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace tavo {

class ResourceTable {
 public:
  template <class T>
  uint32_t add(std::shared_ptr<T> resource) {
    std::lock_guard guard(lock_);
    const uint32_t rid = next_++;
    resources_.emplace(rid, Entry{std::type_index(typeid(T)), std::move(resource)});
    return rid;
  }

  // None when no resource has that id or it holds another type.
  template <class T>
  std::shared_ptr<T> get(uint32_t rid) const {
    std::lock_guard guard(lock_);
    auto it = resources_.find(rid);
    if (it == resources_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(it->second.resource);
  }

  // False when no resource has that id.
  bool close(uint32_t rid) {
    std::lock_guard guard(lock_);
    return resources_.erase(rid) > 0;
  }

 private:
  mutable std::mutex lock_;
  uint32_t next_ = 1;
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> resource;
  };
  std::map<uint32_t, Entry> resources_;
};

}  // namespace tavo
