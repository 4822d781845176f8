#pragma once
#include "commands/app_port.hpp"
#include "common/result.hpp"

namespace tavo::shell {

// The window "main", created from its configuration entry on first use.
Result<WindowPort*> get_or_create_main_window(AppPort& app);

}  // namespace tavo::shell
