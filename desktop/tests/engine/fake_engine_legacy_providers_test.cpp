// The older stand-in engine's model routes: personal connections, the
// fallback order, enterprise enrolment and the vision route, with scripted
// failures that repeat the secret the call carried.
#include <gtest/gtest.h>

#include "engine/fake_legacy_engine.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// Keeps the list's order, so comparing the result checks the order of the entries as well as their
// ids. A null list gives an empty array.
json ids_of(const json& list) {
  json ids = json::array();
  for (const auto& entry : list) ids.push_back(entry["id"]);
  return ids;
}

TEST_F(FakeLegacyRpc, PersonalConnectionsAreCreatedUsedOrderedAndRemoved) {
  start();
  auto client = connect_initialized();
  const json listed = call(*client, 2, "settings.providers.list")["result"];
  EXPECT_EQ(ids_of(listed["connections"]), json({"default"}));
  EXPECT_EQ(listed["current"]["capabilities"]["contextWindowTokens"], 1000000);
  // With activate set, one call both stores the connection and makes it current, and the reply
  // carries the new current profile along with the whole list.
  const json created = call(*client, 3, "settings.providers.connections.create",
                            {{"id", "deepseek-work"},
                             {"label", "DeepSeek work"},
                             {"provider", "deepseek"},
                             {"model", "deepseek-chat"},
                             {"apiKey", "sk-secret-9876"},
                             {"activate", true}})["result"];
  EXPECT_EQ(created["current"]["profileId"], "deepseek-work");
  // The new connection follows the default one, hence index 1. The hint keeps the key's prefix and
  // last four characters: sk-secret-9876 becomes sk-…9876.
  EXPECT_EQ(created["connections"][1]["keyHint"], "sk-…9876");
  // Searches the whole serialized reply, so the full key may not turn up in any field, not just in
  // the hint.
  EXPECT_EQ(created.dump().find("sk-secret-9876"), std::string::npos);
  EXPECT_EQ(call(*client, 4, "settings.providers.failover.save",
                 {{"connectionIds", {"deepseek-work", "default"}}})["result"]["fallbackConnectionIds"],
            json({"deepseek-work", "default"}));
  // Five ids, none of them a connection made here, are refused. The check asks for an error
  // without fixing its code.
  EXPECT_TRUE(call(*client, 5, "settings.providers.failover.save", {{"connectionIds", {"a", "b", "c", "d", "e"}}})
                  .contains("error"));
  // Removing the connection in use has two effects: the default becomes current again, and the id
  // leaves the fallback order, so deepseek-work, default shrinks to default. That result also
  // shows that the refused save above left the earlier order in place.
  const json removed = call(*client, 6, "settings.providers.connections.remove", {{"id", "deepseek-work"}})["result"];
  EXPECT_EQ(removed["current"]["profileId"], "default");
  EXPECT_EQ(removed["fallbackConnectionIds"], json({"default"}));
  stop();
}

TEST_F(FakeLegacyRpc, ScriptedFailuresRepeatTheSecretAndTestsAnswerTheScriptedModels) {
  // The failure text is a template: both {secret} marks are filled with the key that the failing
  // call carried. The scripted models replace the answer of the connection test.
  start({{"legacy",
          {{"providers",
            {{"testModels", {"qwen3.8-flash"}},
             {"failures", {{"settings.providers.connections.create", "Key {secret} was rejected ({secret})"}}}}}}}});
  auto client = connect_initialized();
  // Asks about one model and gets another back, which proves that the list comes from the script
  // and not from the request.
  const json tested = call(*client, 2, "settings.providers.test",
                           {{"provider", "token-plan"}, {"model", "qwen3.8-max"}, {"apiKey", "k"}})["result"];
  EXPECT_EQ(tested["models"], json({"qwen3.8-flash"}));
  const json failed =
      call(*client, 3, "settings.providers.connections.create",
           {{"id", "x"}, {"label", "X"}, {"provider", "deepseek"}, {"model", "m"}, {"apiKey", "sk-77"}});
  EXPECT_EQ(failed["error"]["message"], "Key sk-77 was rejected (sk-77)");
  // No failure is scripted for this method, so the engine itself turns the code down, and its
  // message repeats the code it was given.
  const json enroll = call(*client, 4, "settings.organizations.enroll",
                           {{"id", "acme"},
                            {"label", "Acme"},
                            {"gatewayUrl", "https://control.acme.example"},
                            {"code", "WRONG-1"},
                            {"activate", true}});
  EXPECT_NE(enroll["error"]["message"].get<std::string>().find("WRONG-1"), std::string::npos);
  stop();
}

TEST_F(FakeLegacyRpc, EnterpriseConnectionsEnrollSwitchAndRefuseWhenExpired) {
  // Starts with one enterprise connection already enrolled but expired, so the new one lands at
  // index 1.
  start({{"legacy", {{"providers", {{"organizations", {{{"id", "old"}, {"accessState", "expired"}}}}}}}}});
  auto client = connect_initialized();
  const json enrolled = call(*client, 2, "settings.organizations.enroll",
                             {{"id", "acme"},
                              {"label", "Acme"},
                              {"gatewayUrl", "https://control.acme.example:8443"},
                              {"code", "TAVO-2468"},
                              {"activate", true}})["result"];
  EXPECT_EQ(enrolled["activeId"], "acme");
  // The host alone is kept: the scheme and port 8443 of the address are dropped.
  EXPECT_EQ(enrolled["connections"][1]["gatewayHost"], "control.acme.example");
  // Enrolling with activate also changes what the provider list reports as current, so the two
  // groups of methods share one state.
  EXPECT_EQ(call(*client, 3, "settings.providers.list")["result"]["current"]["profileKind"], "gateway");
  // Using the expired connection is an error, while checking it succeeds as a call and reports ok
  // as false. A client has to handle both forms.
  EXPECT_TRUE(call(*client, 4, "settings.organizations.use", {{"id", "old"}}).contains("error"));
  EXPECT_EQ(call(*client, 5, "settings.organizations.check", {{"id", "old"}})["result"]["ok"], false);
  stop();
}

TEST_F(FakeLegacyRpc, TheVisionRouteIsVerifiedAndSaved) {
  start();
  auto client = connect_initialized();
  const json tested = call(*client, 2, "settings.vision.test", {{"source", "current"}})["result"];
  EXPECT_EQ(tested["ok"], true);
  EXPECT_EQ(tested["models"], json({"gpt-5", "gpt-5-mini"}));
  // A custom route that names a provider but gives no key or model fails its test inside a normal
  // result, not as an error reply.
  EXPECT_EQ(
      call(*client, 3, "settings.vision.test", {{"source", "custom"}, {"provider", "token-plan"}})["result"]["ok"],
      false);
  const json saved = call(*client, 4, "settings.vision.save",
                          {{"enabled", true}, {"source", "current"}, {"model", "gpt-5-mini"}})["result"];
  EXPECT_EQ(saved["vision"]["enabled"], true);
  EXPECT_EQ(saved["vision"]["model"], "gpt-5-mini");
  stop();
}

}  // namespace
}  // namespace tavo::engine
