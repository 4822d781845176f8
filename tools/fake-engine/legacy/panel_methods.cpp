// What a project folder offers beside its conversations: two plugin panels
// for every project (one with a declared port, one without; none for the
// engine's own folder), and a search over a fixed tree of project files.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "jsonrpc/rpc_errors.hpp"
#include "jsonrpc/rpc_params.hpp"
#include "legacy/method_families.hpp"

namespace tavo::fake_engine {
namespace {

using nlohmann::json;

constexpr int kProjectFileCount = 120;
constexpr long long kDefaultSearchLimit = 20;
constexpr long long kMaxSearchLimit = 200;

const LegacySession& session_of(const LegacyCall& call) {
  const LegacySession* session = call.engine.state.session(string_param(call.params, "sessionId"));
  if (!session) fail(kInvalidParams, "Unknown session");
  return *session;
}

json project_panels(const LegacyCall& call) {
  const LegacySession& session = session_of(call);
  json panels = json::array();
  if (session.cwd != call.engine.state.cwd) {
    panels.push_back({{"plugin", "web.tools"},
                      {"id", "browser"},
                      {"title", "Research browser"},
                      {"command", "web-tools"},
                      {"args", json::array()},
                      {"port", 4317}});
    panels.push_back({{"plugin", "slides"},
                      {"id", "presentation"},
                      {"title", "Slide studio"},
                      {"command", "slides"},
                      {"args", {"--serve"}}});
  }
  return {{"cwd", session.cwd}, {"panels", panels}};
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A small project's files, then src/module-001.ts … src/module-119.ts: enough
// for mentions to find a few and for a search to show its limit.
std::vector<std::string> project_files() {
  std::vector<std::string> files = {
      "README.md",         "package.json",        "src/main.ts",        "src/manifest.json",
      "src/map/tiles.ts",  "src/map/legend.ts",   "src/markdown.ts",    "src/util/format.ts",
      "src/util/math.ts",  "src/views/main.css",  "src/views/menu.tsx", "src/views/margin.ts",
      "src/mail/inbox.ts", "src/mail/compose.ts", "tests/main.test.ts", "docs/manual.md"};
  for (int index = 1; index < kProjectFileCount; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "src/module-%03d.ts", index);
    files.emplace_back(name);
  }
  return files;
}

json files_search(const LegacyCall& call) {
  session_of(call);
  const std::string query = lower(string_param(call.params, "query"));
  long long limit = kDefaultSearchLimit;
  if (call.params.contains("limit")) limit = integer_param(call.params, "limit");
  if (limit < 1 || limit > kMaxSearchLimit) refuse_params();
  json files = json::array();
  for (const auto& path : project_files()) {
    if (static_cast<long long>(files.size()) >= limit) break;
    if (lower(path).find(query) != std::string::npos) files.push_back(path);
  }
  return {{"files", files}};
}

}  // namespace

void add_panel_methods(LegacyMethodTable& table) {
  table["project.panels"] = project_panels;
  table["files.search"] = files_search;
}

}  // namespace tavo::fake_engine
