/*
 * Defines the process-wide flag, which starts out false.
 */
#include "commands/app_state.hpp"

namespace tavo {

std::atomic<bool> LOCAL_CANDIDATE_ISOLATION{false};

}  // namespace tavo
