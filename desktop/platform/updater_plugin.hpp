#pragma once
// The updater plugin's page commands: download with progress events, and
// install, of an update that `desktop_check_update` put in the resource table.
#include "platform/plugin_router.hpp"

namespace tavo::platform {

void updater_download(PluginHost& host, const std::string& window_label,
                      const std::shared_ptr<ResourceTable>& resources, const Json& args, const Reply& reply,
                      bool then_install);

void updater_install(PluginHost& host, const std::shared_ptr<ResourceTable>& resources, const Json& args,
                     const Reply& reply);

}  // namespace tavo::platform
