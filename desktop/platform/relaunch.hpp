#pragma once
// Starting the application anew for a restart: the running image (after an
// update, the file that now holds the new version) with this run's
// arguments, as a new process.
#include <string>
#include <vector>

#include "common/result.hpp"

namespace tavo::platform {

Status start_new_instance(const std::vector<std::string>& arguments);

}  // namespace tavo::platform
