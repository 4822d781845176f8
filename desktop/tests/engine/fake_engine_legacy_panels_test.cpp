// The fake older engine's project panels and file search.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/fake_legacy_engine.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// A conversation in the engine's own folder, or in a project folder.
std::string session_in(const json& sessions, const std::string& engine_cwd, bool own_folder) {
  // Both sides are bools: with own_folder true the folder must equal the engine's, with false it
  // must differ. An entry without a folder reads as an empty string and so counts as outside the
  // engine's own.
  for (const auto& session : sessions) {
    if ((session.value("cwd", "") == engine_cwd) == own_folder) return session["id"];
  }
  return "";
}

TEST_F(FakeLegacyRpc, AProjectFolderOffersPanelsWithAndWithoutAPortAndTheEnginesOwnFolderNone) {
  start();
  json hello;
  auto client = connect_initialized(&hello);
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  const std::string project = session_in(sessions, hello["cwd"], false);
  const std::string personal = session_in(sessions, hello["cwd"], true);
  // An empty id means that the sample lacks one of the two kinds. Stopping here keeps that apart
  // from a wrong answer about panels.
  ASSERT_FALSE(project.empty() || personal.empty()) << sessions;

  const json offered = call(*client, 3, "project.panels", {{"sessionId", project}})["result"];
  ASSERT_EQ(offered["panels"].size(), 2u) << offered;
  EXPECT_EQ(offered["panels"][0]["port"], 4317);
  // The key must be absent altogether; a null port would still count as contained.
  EXPECT_FALSE(offered["panels"][1].contains("port"));
  EXPECT_EQ(offered["panels"][1]["plugin"], "slides");
  EXPECT_FALSE(offered["cwd"].get<std::string>().empty());

  EXPECT_TRUE(call(*client, 4, "project.panels", {{"sessionId", personal}})["result"]["panels"].empty());
  EXPECT_EQ(call(*client, 5, "project.panels", {{"sessionId", "missing"}})["error"]["code"], -32602);
}

TEST_F(FakeLegacyRpc, FileSearchHonoursItsLimitAndMatchesWithoutCase) {
  start();
  json hello;
  auto client = connect_initialized(&hello);
  const std::string session = session_in(call(*client, 2, "session.list")["result"]["sessions"], hello["cwd"], false);
  struct Case {
    json params;
    size_t found;
  };
  // The empty query matches more than the limit lets through, so 50 come back. The upper-case
  // query finds 9, below its limit, which shows that case is ignored. The third case leaves the
  // limit out and relies on the default.
  const Case cases[] = {
      {{{"query", ""}, {"limit", 50}}, 50u},
      {{{"query", "MODULE-00"}, {"limit", 50}}, 9u},
      {{{"query", "readme"}}, 1u},
      {{{"query", "nothing-here"}, {"limit", 50}}, 0u},
  };
  int id = 3;
  for (const auto& [params, found] : cases) {
    // The session id is known only at run time, so it is added to a copy of the constant case.
    json with_session = params;
    with_session["sessionId"] = session;
    const json reply = call(*client, id++, "files.search", with_session);
    EXPECT_EQ(reply["result"]["files"].size(), found) << params << reply;
  }
  // A limit of zero is refused as a bad parameter; it means neither "no limit" nor "no results".
  const json refused = call(*client, id++, "files.search", {{"sessionId", session}, {"query", ""}, {"limit", 0}});
  EXPECT_EQ(refused["error"]["code"], -32602) << refused;
}

}  // namespace
}  // namespace tavo::engine
