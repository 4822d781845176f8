#pragma once
#include <atomic>

namespace tavo {

// True only for an isolated candidate build with a Workspace root override;
// stored once at the first Ready, read by engine and update code.
extern std::atomic<bool> LOCAL_CANDIDATE_ISOLATION;

}  // namespace tavo
