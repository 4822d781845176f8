#include "common/memory_release.hpp"

#include <malloc.h>

namespace tavo {

void give_large_buffers_back_when_freed() {
  // A fixed threshold also stops the allocator from moving it.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(large_buffer_bytes));
}

}  // namespace tavo
