#pragma once
// Which framework and plugin commands ("plugin:<module>|<command>") a page
// may call, resolved when the program is built. Our own commands are not in
// it; the bridge answers those only for our page in the window "main".
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::platform {

struct CallOrigin {
  std::string window_label;
  // True when the caller is the application's own page (not a remote URL).
  bool local_page = false;
};

// Splits "plugin:<module>|<command>"; false when the name is not of that form.
bool parse_plugin_command(std::string_view name, std::string& module, std::string& command);

// Succeeds when the grant list holds the command for this window and page.
Status authorize_plugin_call(std::string_view module, std::string_view command, const CallOrigin& origin);

// The opener's global scope: only mailto:, tel:, http:// and https:// open.
bool opener_url_in_scope(std::string_view url);

// How many commands the set grants.
size_t granted_command_count();

}  // namespace tavo::platform
