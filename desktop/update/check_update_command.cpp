/*
 * Answers a webview's request to check for an update. Endpoints, public key and version go into an
 * UpdaterBuilder, the updater it builds runs the check, and an update found is stored in the
 * caller's resource table and described as JSON. Failures to build or check print their detail to
 * stderr and give the webview a fixed message.
 */
#include "update/check_update_command.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/app_state.hpp"
#include "config/update_channel.hpp"
#include "update/https_fetch.hpp"
#include "update/updater.hpp"

namespace tavo::update {
namespace {

constexpr std::chrono::seconds check_time_limit{20};

Result<std::vector<std::string>> manifest_endpoints() {
#ifdef TAVO_TEST_BUILD
  // Test seam: lets a test point the check at its own loopback server.
  if (const char* text = std::getenv("TAVO_TEST_UPDATE_ENDPOINTS")) {
    // With exceptions off, bad JSON gives a discarded value, which is not an array and so ends in
    // the error below.
    auto list = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> endpoints;
    if (list.is_array()) {
      for (const auto& e : list) {
        if (e.is_string()) endpoints.push_back(e.get<std::string>());
      }
    }
    // The sizes differ when an element was not a string. An empty array passes here and is refused
    // later by set_endpoints.
    if (!list.is_array() || endpoints.size() != list.size()) {
      return fail("TAVO_TEST_UPDATE_ENDPOINTS is not a JSON array of strings");
    }
    return endpoints;
  }
#endif
  return update_channel::endpoints("stable");
}

// Any gap on the way to the key gives an empty string, which build() refuses, so a missing key
// stops the check before any request.
std::string configured_pubkey(const CommandContext& ctx) {
  if (ctx.app == nullptr) return "";
  const auto& plugins = ctx.app->config().plugins;
  auto updater = plugins.find("updater");
  if (updater == plugins.end() || !updater->is_object()) return "";
  auto pubkey = updater->find("pubkey");
  return pubkey != updater->end() && pubkey->is_string() ? pubkey->get<std::string>() : "";
}

}  // namespace

CommandOutcome desktop_check_update_command(const CommandContext& ctx, const Json&) {
  if (LOCAL_CANDIDATE_ISOLATION.load()) return fail("Local candidate cannot install public updates");
  if (!ctx.resources) return fail("Command desktop_check_update needs a calling webview");

  auto addresses = manifest_endpoints();
  if (!addresses) return std::move(addresses).take_error();
  std::vector<update::ParsedUrl> parsed;
  for (const auto& address : *addresses) {
    auto url = update::parse_url(address);
    if (!url) return fail("Invalid updater endpoint");
    parsed.push_back(std::move(url).value());
  }

  update::UpdaterBuilder builder(configured_pubkey(ctx), ctx.app != nullptr ? ctx.app->config().version : "");
  if (!builder.set_endpoints(parsed)) return fail("Tavo update endpoint unavailable");
  builder.set_timeout(check_time_limit);
#ifdef TAVO_TEST_BUILD
  if (const char* ca = std::getenv("TAVO_TEST_UPDATE_CA_FILE"); ca && *ca) builder.set_ca_file(ca);
#endif
  auto updater = builder.build();
  if (!updater) {
    std::fprintf(stderr, "updater unavailable: %s\n", updater.error().c_str());
    return fail("Tavo updater unavailable");
  }
  auto found = updater->check();
  if (!found) {
    std::fprintf(stderr, "%s\n", found.error().c_str());
    return fail("Tavo update check failed; current version remains usable");
  }
  // JSON null tells the webview there is no newer version, as distinct from a failed check.
  if (!*found) return Json(nullptr);

  const update::PendingUpdate& update = **found;
  // The webview gets the number and not the object. The reference above stays valid because found
  // holds the update until the return.
  const uint32_t rid = ctx.resources->add(*found);
  Json answer = Json::object();
  answer["body"] = update.body ? Json(*update.body) : Json(nullptr);
  answer["currentVersion"] = update.current_version;
  answer["date"] = update.date ? Json(*update.date) : Json(nullptr);
  answer["rawJson"] = update.raw_json;
  answer["rid"] = rid;
  answer["version"] = update.version;
  return answer;
}

}  // namespace tavo::update
