/*
 * Maps a channel name to its manifest addresses, extracts the configured addresses from the plugin
 * settings, and compares such a list with the stable one. Unknown channels and badly shaped
 * settings come back as errors.
 */
#include "config/update_channel.hpp"

#include "build_settings.hpp"

namespace tavo::update_channel {

Result<std::vector<std::string>> endpoints(std::string_view channel) {
  const std::string assets = build::update_asset_base;
  if (channel == "stable") {
    // Order matters: the contract check below compares the lists element by element.
    return std::vector<std::string>{assets + "/tavo/desktop/stable/latest.json",
                                    std::string(build::update_repository) + "/releases/latest/download/latest.json"};
  }
  if (channel == "candidate") return std::vector<std::string>{assets + "/tavo/desktop/candidate/latest.json"};
  return fail("Unsupported Tavo update channel");
}

Result<std::vector<std::string>> release_updater_endpoints(const nlohmann::json& plugins) {
  // Each shape is tested before it is accessed, so the JSON library has no reason to throw.
  if (!plugins.is_object() || !plugins.contains("updater")) return fail("updater plugin configuration is required");
  const auto& updater = plugins.at("updater");
  if (!updater.is_object()) return fail("updater plugin configuration must be an object");
  auto list = updater.find("endpoints");
  if (list == updater.end() || !list->is_array()) return fail("updater endpoints must be an array");
  std::vector<std::string> texts;
  for (const auto& element : *list) {
    // One non-string entry rejects the whole list; an empty array succeeds with an empty list.
    if (!element.is_string()) return fail("updater endpoints must be strings");
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

bool meets_release_contract(const std::vector<std::string>& configured) {
  auto stable = endpoints("stable");
  // An extra, missing or reordered address makes this false.
  return stable.ok() && configured == stable.value();
}

}  // namespace tavo::update_channel
