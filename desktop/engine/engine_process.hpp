#pragma once
// Whether a process id recorded by an engine still belongs to a running
// engine.
#include <cstdint>
#include <filesystem>

namespace tavo::engine {

// kill(pid, 0) succeeds or fails with EPERM. Ids outside 1..INT32_MAX are
// never alive: as a signed pid they would name a process group.
bool process_is_alive(uint32_t pid);

// A live process whose executable, read from /proc/<pid>/exe, is the same
// file as `engine`, the engine this desktop starts (a link such as
// tavo -> tavo-1.2.0 is followed). After a reboot a recorded pid can belong
// to any other program, even one called `tavo`, which must not be taken for
// the engine nor be sent its token.
bool recorded_engine_is_running(uint32_t pid, const std::filesystem::path& engine);

}  // namespace tavo::engine
