#pragma once
// Buffers of a megabyte and more (media replies, update chunks) are taken
// straight from the system and given back the moment they are freed. By
// default the allocator raises that threshold after the first large free
// and then serves such buffers from per-thread arenas, which keep the memory
// after the buffers end: 128 parallel media replies left the process at
// about 1.7 GB long after they had finished.
#include <cstddef>

namespace tavo {

inline constexpr std::size_t large_buffer_bytes = std::size_t{1} << 20;

// Called once at process start, before any worker thread runs.
void give_large_buffers_back_when_freed();

}  // namespace tavo
