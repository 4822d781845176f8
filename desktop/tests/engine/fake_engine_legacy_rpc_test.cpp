// The fake engine's older generation over real loopback: the handshake and
// its scripted variants, the ordered event stream across restarts, the
// state its methods share, and `server.shutdown`.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_fixtures.hpp"
#include "engine/fake_legacy_engine.hpp"
#include "engine/id_forms.hpp"
#include "support/child_run.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using test::kCloseOpcode;

// The sequence a notification's cursor carries, or -1 without one.
long long sequence_of(const json& note) {
  // Both lookups have defaults, so a notification without params or without a cursor does not
  // throw.
  const json cursor = note.value("params", json::object()).value("deliveryCursor", json());
  // The type is checked first because value() throws on anything but an object. The default is
  // written as long long so that the number is read in that type too.
  return cursor.is_object() ? cursor.value("sequence", -1LL) : -1;
}

// Adds the next notifications to `notes` until it holds `count`.
void await_notes(test::RpcTestClient& client, std::vector<json>& notes, std::size_t count) {
  // Counts what `notes` already holds, so notices gathered during earlier calls are not waited for
  // again. Messages without a method are dropped, which means that no reply may still be pending
  // when this is called. When the client yields nothing more, the list stays short, so callers
  // check its size or contents afterwards.
  while (notes.size() < count) {
    const auto message = client.next();
    if (!message) return;
    if (message->contains("method")) notes.push_back(*message);
  }
}

// The next `count` notifications' sequences.
std::vector<long long> next_sequences(test::RpcTestClient& client, std::size_t count) {
  // A stream that ends early gives a shorter vector, which then fails the caller's comparison with
  // the expected sequences.
  std::vector<json> notes;
  await_notes(client, notes, count);
  std::vector<long long> sequences;
  for (const auto& note : notes) sequences.push_back(sequence_of(note));
  return sequences;
}

// Throws when the value is not a list of strings, so a missing capability list cannot pass for an
// empty one.
std::vector<std::string> names(const json& list) { return list.get<std::vector<std::string>>(); }

bool contains(const json& list, const std::string& name) {
  for (const auto& each : list) {
    if (each == name) return true;
  }
  return false;
}

// Joins two checks that share one connection: every announced method is tried once, and the log of
// received frames is then counted against the request ids used.
TEST_F(FakeLegacyRpc, HandshakeNamesExactlyWhatItServesAndTheFrameLogKeepsEveryFrame) {
  start();
  json result;
  auto client = connect_initialized(&result);
  EXPECT_EQ(result["version"], "1.2.0");
  EXPECT_EQ(result["provider"], "openai");
  EXPECT_EQ(result["model"], "gpt-5");
  EXPECT_TRUE(result["cwd"].is_string() && !result["cwd"].empty()) << result;
  // The key is left out by default and appears only when a scenario sets it.
  EXPECT_FALSE(result.contains("setupState"));
  const json stream = result["eventStream"];
  EXPECT_TRUE(stream["streamId"].is_string() && !stream["streamId"].empty()) << stream;
  // An empty stream is described by an earliest sequence one above the current one: the first
  // event will be number 1.
  EXPECT_EQ(stream["currentSequence"], 0);
  EXPECT_EQ(stream["earliestSequence"], 1);
  // The whole list is compared, order included, so an event added to the engine's default list has
  // to be added here and in the scenario test below.
  EXPECT_EQ(names(result["capabilities"]["events"]),
            (std::vector<std::string>{"event.session_changed",
                                      "event.task_state",
                                      "event.turn_end",
                                      "event.turn_start",
                                      "event.text",
                                      "event.tool",
                                      "event.notice",
                                      "event.surface",
                                      "event.diff",
                                      "approval.request",
                                      "event.task_approval_state",
                                      "agent.question.request",
                                      "agent.question.resolved",
                                      "external.question.request",
                                      "external.question.resolved",
                                      "agent.approval.request",
                                      "agent.approval.resolved",
                                      "external.approval.request",
                                      "external.approval.resolved",
                                      "event.agent_state",
                                      "external.event.turn_start",
                                      "external.event.text",
                                      "external.event.tool",
                                      "external.event.notice",
                                      "external.event.turn_end",
                                      "external.event.command_committed",
                                      "external.event.command_failed",
                                      "external.event.terminal.frame",
                                      "external.event.terminal.handoff_requested",
                                      "external.event.terminal.handoff_cancelled",
                                      "external.event.terminal.closed"}));
  EXPECT_EQ(names(result["capabilities"]["features"]),
            (std::vector<std::string>{"sessions.readonly-history.v1",
                                      "workspace.collaboration.v1",
                                      "workspace.collaboration.history.v1",
                                      "workspace.collaboration.members.v1",
                                      "workspace.collaboration.mentions.v1",
                                      "agent.blueprint-provenance.v1",
                                      "coding.settings.v1",
                                      "mobile.desktop-authorization.qr.v1",
                                      "mobile.session-publications.granular-capabilities.v2",
                                      "external.sessions.launch-options.v1",
                                      "external.sessions.terminal-mirror.v1",
                                      "external.sessions.terminal-stream.v2",
                                      "external.sessions.runtime-remove.v1",
                                      "external.sessions.command-idempotency.durable.v2",
                                      "external.questions.v1",
                                      "external.delegated-interaction.v1",
                                      "sessions.cross-profile-fork.v1",
                                      "sessions.space-route.v1",
                                      "composer.attachments.v1",
                                      "automations.colleague-owner.v1"}));

  // Every listed method is served (bad parameters at worst); others are not.
  const json methods = result["capabilities"]["methods"];
  // Unlike events and features, the methods are checked as a subset, so the engine may serve more
  // without a change here.
  for (const char* needed :
       {"initialize", "server.shutdown", "events.replay", "events.ack", "events.snapshot", "session.list",
        "plugins.list", "models.list", "agents.list", "settings.organizations.list", "settings.providers.list",
        "spaces.list", "automation.list", "artifact.list", "session.interrupt"}) {
    EXPECT_TRUE(contains(methods, needed)) << needed << methods;
  }
  // The retired group scene is served only when a scenario asks for it.
  EXPECT_FALSE(contains(methods, "settings.wechat-group.stop")) << methods;
  // Request 1 was the handshake, so the next free id is 2.
  int id = 2;
  for (const auto& method : methods) {
    // A shutdown would end the engine before the remaining methods are tried, and the handshake
    // has already been made on this socket.
    if (method == "server.shutdown" || method == "initialize") continue;
    // Sent without parameters on purpose: a complaint about them still proves that the method
    // exists. A reply without an error reads as code 0 and passes.
    const json reply = call(*client, id++, method.get<std::string>());
    EXPECT_NE(reply.value("error", json::object()).value("code", 0), -32601) << method << reply;
  }
  const json unserved = call(*client, id++, "example.unserved", {{"sessionId", "x"}});
  EXPECT_EQ(unserved["error"]["code"], -32601) << unserved;

  const auto frames = log("fake-engine-frames.jsonl");
  // Ids start at 1 and each was sent in one frame, so the next free id less one is the number of
  // frames. With 20 methods tried, ids 2 to 21 go to them and 22 to the unserved one; id ends at
  // 23 and 22 frames are expected.
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(id - 1));
  EXPECT_EQ(frames.front()["pid"], pid());
  // Sockets are numbered from 1 in the log, and this test opens a single one.
  EXPECT_EQ(frames.front()["socket"], 1);
  EXPECT_EQ(frames.front()["message"], hello());
  EXPECT_EQ(frames.back()["message"]["method"], "example.unserved");
}

TEST_F(FakeLegacyRpc, RefusesAWrongTokenAndClosesTheSocket) {
  start();
  // A string of the wrong value, a null and a number: a token of the wrong type must be refused in
  // the same way as a wrong string.
  for (const json& token : {json(std::string(64, '0')), json(), json(7)}) {
    // A new connection for each token, because the refusal closes the socket.
    auto client = connect();
    json wrong = hello();
    wrong["params"]["token"] = token;
    ASSERT_TRUE(client->send_json(wrong));
    const json reply = answer(*client, 1);
    EXPECT_EQ(reply["error"]["code"], -32001) << token << reply;
    // The error reply comes first and the close frame directly after it, so a client can read the
    // reason before the connection ends.
    const auto close = client->next_frame();
    ASSERT_TRUE(close.has_value()) << token;
    EXPECT_EQ(close->opcode, kCloseOpcode);
    // 1008 is the WebSocket close code for a policy violation.
    EXPECT_EQ(close->close_code(), 1008);
  }
}

TEST_F(FakeLegacyRpc, TheScenarioShapesTheHandshake) {
  // A legacy scenario part and the checks to run on the handshake result it produces.
  struct Case {
    json legacy;
    std::function<void(const json& result)> check;
  };
  const auto capabilities = [](const json& result, const char* list) { return result["capabilities"][list]; };
  // A capability list can be scripted in two ways. An object edits the default list through
  // withhold and add, while an array replaces it, so an empty array announces nothing. For the
  // event stream, null removes the whole object and an object overrides single fields. The lambdas
  // capture the helper above by reference, which holds because the cases are used within this
  // function.
  const std::vector<Case> cases = {
      {{{"capabilities", {{"methods", {{"withhold", {"events.replay"}}, {"add", {"example.unserved"}}}}}}},
       [&](const json& result) {
         EXPECT_FALSE(contains(capabilities(result, "methods"), "events.replay"));
         EXPECT_TRUE(contains(capabilities(result, "methods"), "example.unserved"));
         // A method that the scenario does not mention stays in the list, which shows that the
         // edit did not replace it.
         EXPECT_TRUE(contains(capabilities(result, "methods"), "events.ack"));
       }},
      {{{"capabilities", {{"methods", json::array()}, {"events", json::array()}, {"features", json::array()}}}},
       [&](const json& result) {
         // The lists are still present, only empty; an absent list would read as null and not
         // equal an empty array.
         EXPECT_EQ(capabilities(result, "methods"), json::array());
         EXPECT_EQ(capabilities(result, "events"), json::array());
         EXPECT_EQ(capabilities(result, "features"), json::array());
       }},
      {{{"capabilities",
         {{"events", {{"add", {"event.files_changed"}}}}, {"features", {"task.approvals.v1", "coding.settings.v1"}}}}},
       [&](const json& result) {
         // The added event goes to the end and the defaults keep their order.
         EXPECT_EQ(names(capabilities(result, "events")),
                   (std::vector<std::string>{"event.session_changed",
                                             "event.task_state",
                                             "event.turn_end",
                                             "event.turn_start",
                                             "event.text",
                                             "event.tool",
                                             "event.notice",
                                             "event.surface",
                                             "event.diff",
                                             "approval.request",
                                             "event.task_approval_state",
                                             "agent.question.request",
                                             "agent.question.resolved",
                                             "external.question.request",
                                             "external.question.resolved",
                                             "agent.approval.request",
                                             "agent.approval.resolved",
                                             "external.approval.request",
                                             "external.approval.resolved",
                                             "event.agent_state",
                                             "external.event.turn_start",
                                             "external.event.text",
                                             "external.event.tool",
                                             "external.event.notice",
                                             "external.event.turn_end",
                                             "external.event.command_committed",
                                             "external.event.command_failed",
                                             "external.event.terminal.frame",
                                             "external.event.terminal.handoff_requested",
                                             "external.event.terminal.handoff_cancelled",
                                             "external.event.terminal.closed",
                                             "event.files_changed"}));
         // The second feature is also in the default list, yet just these two remain, because the
         // array form does not merge.
         EXPECT_EQ(names(capabilities(result, "features")),
                   (std::vector<std::string>{"task.approvals.v1", "coding.settings.v1"}));
       }},
      {{{"eventStream", nullptr}}, [](const json& result) { EXPECT_FALSE(result.contains("eventStream")); }},
      {{{"eventStream", {{"earliestSequence", 0}}}},
       [](const json& result) {
         // Only the scripted field changes; the current sequence keeps its default. With earliest
         // and current both 0, this differs from the usual empty stream, where earliest is 1.
         EXPECT_EQ(result["eventStream"]["earliestSequence"], 0);
         EXPECT_EQ(result["eventStream"]["currentSequence"], 0);
       }},
      {{{"version", "1.1.0"}, {"setupState", "needs-credentials"}},
       [](const json& result) {
         EXPECT_EQ(result["version"], "1.1.0");
         EXPECT_EQ(result["setupState"], "needs-credentials");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legacy.dump());
    // The engine is started anew for each case and stopped at the end of the pass, so that one
    // case's scenario cannot carry over into the next.
    start({{"legacy", c.legacy}});
    json result;
    auto client = connect_initialized(&result);
    c.check(result);
    stop();
  }
}

TEST_F(FakeLegacyRpc, TheWindowsReadsFollowTheScenario) {
  for (const bool organization : {false, true}) {
    SCOPED_TRACE(organization);
    start({{"legacy", {{"organization", organization}, {"spaceName", "A very long personal Space name"}}}});
    auto client = connect_initialized();
    const json spaces = call(*client, 2, "spaces.list")["result"];
    EXPECT_EQ(spaces["activeId"], "personal");
    // There are two spaces in both passes: the flag does not change this list, only the number of
    // enterprise connections checked below, which is 0 or 1.
    ASSERT_EQ(spaces["spaces"].size(), 2u) << spaces;
    EXPECT_EQ(spaces["spaces"][0]["name"], "A very long personal Space name");
    EXPECT_EQ(spaces["spaces"][1]["kind"], "organization");
    const json connections = call(*client, 3, "settings.organizations.list")["result"]["connections"];
    EXPECT_EQ(connections.size(), organization ? 1u : 0u) << connections;
    const json plugins = call(*client, 4, "plugins.list")["result"]["plugins"];
    // Stops on another count because the checks below index the first and third plugin.
    ASSERT_EQ(plugins.size(), 3u) << plugins;
    EXPECT_EQ(plugins[0]["panels"][0]["id"], "presentation");
    EXPECT_EQ(plugins[2]["enabled"], false);
    EXPECT_EQ(call(*client, 5, "skills.list", {{"cwd", "/tmp/project"}})["result"]["skills"].size(), 4u);
    // The folder must be a string; a number is refused as a bad parameter and not converted.
    EXPECT_EQ(call(*client, 6, "skills.list", {{"cwd", 7}})["error"]["code"], -32602);
    stop();
  }
}

TEST_F(FakeLegacyRpc, WithheldMethodsAndEventsAreNotServedAndNeedingCredentialsLeavesNoConnection) {
  // Edits methods and events at once and leaves the engine without credentials, so one start
  // covers what withholding does to calls, to notices and to the provider list.
  start({{"legacy",
          {{"capabilities",
            {{"methods", {{"withhold", {"events.replay"}}, {"add", {"example.unserved"}}}},
             {"events", {{"withhold", {"event.session_changed"}}}}}},
           {"setupState", "needs-credentials"}}}});
  auto client = connect_initialized();
  // The parameters are well formed, so the code can only mean an unknown method: withholding
  // removes the method itself and not just its name in the handshake.
  EXPECT_EQ(call(*client, 2, "events.replay", {{"streamId", "s"}, {"after", 0}})["error"]["code"], -32601);
  // Announced only: an engine that claims a method it lacks.
  EXPECT_EQ(call(*client, 3, "example.unserved")["error"]["code"], -32601);

  const json providers = call(*client, 4, "settings.providers.list")["result"];
  EXPECT_EQ(providers["connections"], json::array());
  // There is still a current profile to read, marked as not authenticated, even though the
  // connection list is empty.
  EXPECT_EQ(providers["current"]["authenticated"], false);

  // The write happens, its notice does not.
  const json sessions = call(*client, 5, "session.list")["result"]["sessions"];
  const std::string session_id = sessions[0]["id"];
  std::vector<json> notes;
  call(*client, 6, "session.rename", {{"sessionId", session_id}, {"title", "Quiet"}}, &notes);
  // Acts as a barrier. A notice could arrive after the rename's own reply, so a second request is
  // sent and whatever comes before its answer is collected too. Both calls add to the same list,
  // which must still be empty.
  call(*client, 7, "session.list", json::object(), &notes);
  EXPECT_TRUE(notes.empty()) << json(notes);
}

TEST_F(FakeLegacyRpc, WritesChangeLaterReadsAndSendNumberedNotices) {
  start();
  auto client = connect_initialized();
  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  // Stops here on another count, since the test goes on to use the first two conversations and to
  // count the list again after its writes.
  ASSERT_EQ(sessions.size(), 8u) << sessions;
  const std::string first = sessions[0]["id"];
  EXPECT_TRUE(test::matches(sessions[0]["id"], test::kUuid)) << sessions;
  EXPECT_EQ(sessions[0]["source"], "interactive");
  // The timestamps are compared as text, which gives their time order as long as they share one
  // fixed format. The list runs from newest to oldest.
  EXPECT_GT(sessions[0]["updatedAt"].get<std::string>(), sessions[1]["updatedAt"].get<std::string>());

  std::vector<json> notes;
  // Leaves the reply whole because the new id is read from it twice, once as sessionId and once as
  // id; clients may use either.
  const json created = call(*client, 3, "session.create", {{"cwd", "/tmp/project"}, {"approval", "full-auto"}}, &notes);
  const std::string made = created["result"]["sessionId"];
  EXPECT_EQ(created["result"]["id"], made);
  // The spaces around the title are trimmed before it is stored, as the read below shows.
  call(*client, 4, "session.rename", {{"sessionId", first}, {"title", "  Launch note  "}}, &notes);
  call(*client, 5, "session.archive", {{"sessionId", first}, {"archived", true}}, &notes);
  call(*client, 6, "session.delete", {{"sessionId", sessions[1]["id"]}}, &notes);
  // One conversation was created and one deleted, so the count is 8 + 1 - 1 = 8 again.
  const json after = call(*client, 7, "session.list", json::object(), &notes)["result"]["sessions"];
  // Notices may trail the replies, so this waits for the fourth before the list is checked.
  await_notes(*client, notes, 4);
  ASSERT_EQ(after.size(), 8u) << after;
  // The new conversation comes first and the renamed one second, so the list is ordered by latest
  // change and not by its former positions.
  EXPECT_EQ(after[0]["id"], made);
  EXPECT_EQ(after[0]["cwd"], "/tmp/project");
  EXPECT_EQ(after[0]["approval"], "full-auto");
  EXPECT_EQ(after[1]["title"], "Launch note");
  EXPECT_EQ(after[1]["archived"], true);
  ASSERT_EQ(notes.size(), 4u) << json(notes);
  // Four writes give sequences 1 to 4 without a gap: the reads between them take no number.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i]["method"], "event.session_changed");
    EXPECT_EQ(sequence_of(notes[i]), static_cast<long long>(i + 1));
  }

  // Archiving does not stop a conversation from being read or resumed.
  const json history = call(*client, 8, "session.history", {{"sessionId", first}})["result"];
  EXPECT_EQ(history["history"].size(), 2u);
  EXPECT_EQ(history["history"][0]["role"], "user");
  const json resumed = call(*client, 9, "session.resume", {{"sessionId", first}})["result"];
  EXPECT_EQ(resumed["history"], history["history"]);
  // This sample conversation has the suggest approval, in contrast to the full-auto one created
  // above.
  EXPECT_EQ(resumed["approval"], "suggest");

  // An unknown conversation, a title that is blank once trimmed, and an approval mode that does
  // not exist all give the same bad-parameter code.
  const json refusals[] = {
      call(*client, 10, "session.history", {{"sessionId", "gone"}}),
      call(*client, 11, "session.rename", {{"sessionId", first}, {"title", "   "}}),
      call(*client, 12, "session.create", {{"approval", "sometimes"}}),
  };
  for (const auto& refusal : refusals) EXPECT_EQ(refusal["error"]["code"], -32602) << refusal;
}

TEST_F(FakeLegacyRpc, TheStreamContinuesAcrossARestartAndReplaysAcknowledgesAndSnapshots) {
  start();
  // Declared outside the block so that it outlasts the first connection, which closes at the
  // block's end, before the engine is stopped.
  std::string stream_id;
  {
    json result;
    auto client = connect_initialized(&result);
    stream_id = result["eventStream"]["streamId"];
    const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
    std::vector<json> notes;
    call(*client, 3, "session.rename", {{"sessionId", sessions[0]["id"]}, {"title", "One"}}, &notes);
    call(*client, 4, "session.rename", {{"sessionId", sessions[0]["id"]}, {"title", "Two"}}, &notes);
    await_notes(*client, notes, 2);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(sequence_of(notes[1]), 2);
    // An acknowledgement beyond the end is accepted but cut down to the newest event: 9 becomes 2.
    const json acked = call(*client, 5, "events.ack", {{"streamId", stream_id}, {"sequence", 9}})["result"];
    EXPECT_EQ(acked, json({{"streamId", stream_id}, {"acknowledged", 2}}));
  }
  const auto log_mode = test::mode_of(home() / ".tavo" / "serve-events.jsonl");
  // The log holds the content of events, so its owner alone may read or write it.
  EXPECT_EQ(log_mode, 0600u);
  stop();

  start();
  json result;
  auto client = connect_initialized(&result);
  // Same home folder, so the log is picked up again: the stream keeps its id and the two events of
  // the first run are still counted.
  EXPECT_EQ(result["eventStream"], json({{"streamId", stream_id}, {"currentSequence", 2}, {"earliestSequence", 1}}));

  // One page per event: the event comes before the page that reports it.
  std::vector<json> notes;
  // Asks for what follows sequence 0, at most one event. Event 1 is replayed, and since event 2
  // remains, hasMore is true and throughSequence tells the client where to go on.
  const json first = call(*client, 2, "events.replay", {{"streamId", stream_id}, {"after", 0}, {"limit", 1}}, &notes);
  EXPECT_EQ(first["result"], json({{"currentSequence", 2},
                                   {"replayed", 1},
                                   {"hasMore", true},
                                   {"throughSequence", 1},
                                   {"snapshotRequired", false}}));
  // Continues after 1 without a limit, so the default has to be large enough to hold the one event
  // left.
  const json second = call(*client, 3, "events.replay", {{"streamId", stream_id}, {"after", 1}}, &notes);
  EXPECT_EQ(second["result"]["hasMore"], false);
  EXPECT_EQ(second["result"]["throughSequence"], 2);
  // Nothing needs to be awaited here: replayed events come before the reply, so the two calls have
  // already collected them.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(sequence_of(notes[0]), 1);
  EXPECT_EQ(sequence_of(notes[1]), 2);
  EXPECT_EQ(notes[1]["params"]["deliveryCursor"]["streamId"], stream_id);

  // Replay parameters that cannot be continued from, with the reason expected in the reply.
  struct Lost {
    json params;
    std::string reason;
  };
  // The first cursor belongs to another stream. The second belongs to this one but points to 5
  // while the newest event is 2, so the client claims events that the stream does not have.
  for (const auto& lost : {Lost{{{"streamId", "stream-other"}, {"after", 0}}, "stream_changed"},
                           Lost{{{"streamId", stream_id}, {"after", 5}}, "cursor_ahead"}}) {
    // The id can be used twice because the first reply is in before the second request is sent.
    const json page = call(*client, 4, "events.replay", lost.params)["result"];
    EXPECT_EQ(page["snapshotRequired"], true) << page;
    EXPECT_EQ(page["resetReason"], lost.reason);
    // The page still gives the newest sequence, although no event can be replayed from the
    // client's cursor.
    EXPECT_EQ(page["currentSequence"], 2);
  }

  // Ids that no conversation has are not an error; they add nothing to the lists.
  const json snapshot = call(*client, 5, "events.snapshot", {{"sessionIds", {"a", "b"}}})["result"];
  EXPECT_EQ(snapshot["streamId"], stream_id);
  // Tells the client which event the snapshot reaches, so that it can go on with the live stream
  // from there.
  EXPECT_EQ(snapshot["throughSequence"], 2);
  for (const char* list : {"taskStates", "taskApprovalStates", "approvals", "externalTurns", "externalQuestions",
                           "agentQuestions", "agentApprovals"}) {
    EXPECT_EQ(snapshot[list], json::array()) << list;
  }
  // A request for 101 conversations is over the limit and is refused whole, not shortened.
  EXPECT_EQ(
      call(*client, 6, "events.snapshot", {{"sessionIds", json(std::vector<std::string>(101, "a"))}})["error"]["code"],
      -32602);
  stop();

  // Scripted: the next start begins another stream.
  start({{"legacy", {{"stream", {{"newStreamAtStart", true}}}}}});
  json renewed;
  // Just the handshake result is wanted, so the returned client is dropped and its connection
  // closes at once.
  connect_initialized(&renewed);
  EXPECT_NE(renewed["eventStream"]["streamId"], stream_id);
  EXPECT_EQ(renewed["eventStream"]["currentSequence"], 0);
}

TEST_F(FakeLegacyRpc, AStreamLogCutShortByACrashContinuesFromItsLastWholeEvent) {
  // Builds one line of the log: an object with the sequence and the full message, closed by a
  // newline. The sequence appears twice, in the record and in the message's cursor.
  const auto event = [](int sequence) {
    const json message = {{"jsonrpc", "2.0"},
                          {"method", "event.session_changed"},
                          {"params", {{"deliveryCursor", {{"streamId", "stream-kept"}, {"sequence", sequence}}}}}};
    return json({{"sequence", sequence}, {"message", message}}).dump() + "\n";
  };
  // The engine has not run in this home yet, so the folder for its log has to be made first.
  fs::create_directory(home() / ".tavo");
  // Writes the header line with the stream's id, two whole events and the first 30 characters of a
  // third, without a newline, as if the writer had been stopped halfway.
  test::write_file(home() / ".tavo" / "serve-events.jsonl", R"({"streamId":"stream-kept"})"
                                                            "\n" +
                                                                event(1) + event(2) + event(3).substr(0, 30));
  start();
  json result;
  auto client = connect_initialized(&result);
  // The broken third line is not counted, so the newest sequence is 2 and the stream keeps its id.
  EXPECT_EQ(result["eventStream"],
            json({{"streamId", "stream-kept"}, {"currentSequence", 2}, {"earliestSequence", 1}}));

  const json sessions = call(*client, 2, "session.list")["result"]["sessions"];
  std::vector<json> notes;
  call(*client, 3, "session.rename", {{"sessionId", sessions[0]["id"]}, {"title", "Next"}}, &notes);
  await_notes(*client, notes, 1);
  ASSERT_EQ(notes.size(), 1u);
  // The number of the cut event is given out again, since that event was never complete.
  EXPECT_EQ(sequence_of(notes[0]), 3);
  // Emptied so that the count after the replay covers replayed events alone.
  notes.clear();
  call(*client, 4, "events.replay", {{"streamId", "stream-kept"}, {"after", 0}}, &notes);
  // Three events show that the fragment was cut off before the new line was written. Had the new
  // event been appended straight after it, the two would form one unreadable line and the event
  // would be lost to replay.
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(sequence_of(notes[2]), 3);
  // The test wrote this file itself, so the engine has to set the mode on an existing log and not
  // just when it creates one.
  EXPECT_EQ(test::mode_of(home() / ".tavo" / "serve-events.jsonl"), 0600u);
}

TEST_F(FakeLegacyRpc, ScriptedLiveDeliveryReordersDuplicatesAndSkips) {
  // A stream script and the sequences in the order in which the client should receive them live.
  struct Case {
    json stream;
    std::vector<long long> live;
  };
  // Four events at 1000 per second: short enough to keep the test quick.
  const json burst = {{"count", 4}, {"perSecond", 1000}};
  // With reorderEvery 2, event 2 changes places with 3, giving 1, 3, 2, 4; event 4 has no
  // successor and stays. With duplicateEvery 2, events 2 and 4 go out twice. A skipped sequence is
  // left out live but still uses its number. In the last case the swap applies to 2 and the
  // duplicate to 4, so the two rules do not meet on one event.
  const std::vector<Case> cases = {
      {{{"burst", burst}}, {1, 2, 3, 4}},
      {{{"burst", burst}, {"reorderEvery", 2}}, {1, 3, 2, 4}},
      {{{"burst", burst}, {"duplicateEvery", 2}}, {1, 2, 2, 3, 4, 4}},
      {{{"burst", burst}, {"skipSequences", {2}}}, {1, 3, 4}},
      {{{"burst", burst}, {"reorderEvery", 2}, {"duplicateEvery", 4}}, {1, 3, 2, 4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream.dump());
    // The home is shared by all passes, so the old log has to go; otherwise the stream would
    // continue and the burst would not start at 1.
    fs::remove(home() / ".tavo" / "serve-events.jsonl");
    start({{"legacy", {{"stream", c.stream}}}});
    json result;
    auto client = connect_initialized(&result);
    // Also drains the live events, duplicates included, so that the list filled below holds
    // replayed ones and nothing else.
    EXPECT_EQ(next_sequences(*client, c.live.size()), c.live);
    // Whatever went out live, replay has every event in order.
    std::vector<json> replayed;
    const json page =
        call(*client, 2, "events.replay", {{"streamId", result["eventStream"]["streamId"]}, {"after", 0}}, &replayed);
    // Four in every case, even when one was skipped live: the script alters delivery and not what
    // is recorded.
    EXPECT_EQ(page["result"]["replayed"], 4);
    std::vector<long long> sequences;
    for (const auto& note : replayed) sequences.push_back(sequence_of(note));
    EXPECT_EQ(sequences, (std::vector<long long>{1, 2, 3, 4}));
    // The burst names no method, so this is its default; its index counts from 1.
    EXPECT_EQ(replayed[0]["method"], "event.notice");
    EXPECT_EQ(replayed[0]["params"]["index"], 1);
    stop();
  }
}

TEST_F(FakeLegacyRpc, ABurstKeepsItsRate) {
  // 50 events at 100 per second leave 10 ms between one and the next. The method is named here to
  // replace the default one.
  start({{"legacy", {{"stream", {{"burst", {{"count", 50}, {"perSecond", 100}, {"method", "event.text"}}}}}}}});
  // Taken before the client connects, so the time measured includes the handshake.
  const auto started = steady_clock::now();
  auto client = connect_initialized();
  std::vector<long long> expected(50);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<long long>(i + 1);
  EXPECT_EQ(next_sequences(*client, expected.size()), expected);
  // 50 events have 49 gaps of 10 ms, about 490 ms in all, and 450 leaves some room for timer
  // error. There is no upper bound, so a slow machine cannot fail the test.
  EXPECT_GE(steady_clock::now() - started, milliseconds(450));
}

TEST_F(FakeLegacyRpc, ScriptedReplayPagesWithoutProgressOrAskingForASnapshot) {
  // A stream script and the complete reply expected for a replay from the start.
  struct Case {
    json stream;
    json page;
  };
  // The first page says that there is more but stays at 0, so a client that follows hasMore alone
  // would ask for ever. The second demands a snapshot and names sequence 2 as reached although it
  // replayed nothing; its reason is the scripted text, passed on unchanged.
  const std::vector<Case> cases = {
      {{{"replayWithoutProgress", true}},
       {{"currentSequence", 2},
        {"replayed", 0},
        {"hasMore", true},
        {"throughSequence", 0},
        {"snapshotRequired", false}}},
      {{{"replaySnapshotRequired", "retention_expired"}},
       {{"currentSequence", 2},
        {"replayed", 0},
        {"hasMore", false},
        {"throughSequence", 2},
        {"snapshotRequired", true},
        {"resetReason", "retention_expired"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream.dump());
    json stream = c.stream;
    // Both cases need two recorded events, so that the current sequence is 2 and there is
    // something the replay could have sent.
    stream["burst"] = {{"count", 2}, {"perSecond", 1000}};
    fs::remove(home() / ".tavo" / "serve-events.jsonl");
    start({{"legacy", {{"stream", stream}}}});
    json result;
    auto client = connect_initialized(&result);
    // Reads the burst off the socket first; otherwise its live events could end up in the list
    // that must stay empty.
    next_sequences(*client, 2);
    std::vector<json> notes;
    const json page =
        call(*client, 2, "events.replay", {{"streamId", result["eventStream"]["streamId"]}, {"after", 0}}, &notes);
    EXPECT_EQ(page["result"], c.page);
    EXPECT_TRUE(notes.empty());
    stop();
  }
}

TEST_F(FakeLegacyRpc, MethodScriptsAndScriptedNotificationsApplyToThisGenerationToo) {
  // Three notifications follow the opening of the socket: one without a cursor, one with its own
  // and one with the cursor set to false. The growing delays keep them in this order. Of the
  // method scripts, the first fails a single time, the second sends an extra raw frame, and the
  // third replaces the shutdown's answer.
  start({{"notifyAfterOpen",
          {{{"method", "event.text"}, {"params", {{"sessionId", "s1"}, {"delta", "early"}}}},
           {{"method", "event.text"},
            {"params", {{"deliveryCursor", {{"streamId", "elsewhere"}, {"sequence", 4}}}}},
            {"delayMs", 10}},
           {{"method", "event.session_changed"}, {"params", {{"deliveryCursor", false}}}, {"delayMs", 20}}}},
         {"methods",
          {{"session.list", {{"error", {{"code", -32002}, {"message", "busy"}}}, {"times", 1}}},
           {"models.list", {{"rawFrame", R"({"jsonrpc":"2.0","id":99,"result":{}})"}}},
           {"server.shutdown", {{"result", {{"accepted", false}}}}}}}});
  // Connects without the handshake, because the notifications are expected before it.
  auto client = connect();
  // Scripted events may come before the handshake: numbered in the stream,
  // or with the cursor the script wrote, or none.
  std::vector<json> early;
  for (int i = 0; i < 3; ++i) {
    const auto note = client->next();
    ASSERT_TRUE(note.has_value());
    early.push_back(*note);
  }
  EXPECT_EQ(sequence_of(early[0]), 1);
  EXPECT_EQ(early[0]["params"]["delta"], "early");
  EXPECT_EQ(early[1]["params"]["deliveryCursor"], json({{"streamId", "elsewhere"}, {"sequence", 4}}));
  // A cursor of false asks for none at all: the key is removed and the params are left empty.
  EXPECT_EQ(early[2]["params"], json::object());
  ASSERT_TRUE(client->send_json(hello()));
  // Of the three notifications just the first took a number; a scripted cursor and a removed one
  // leave the stream's count alone.
  EXPECT_EQ(answer(*client, 1)["result"]["eventStream"]["currentSequence"], 1);

  EXPECT_EQ(call(*client, 2, "session.list")["error"], json({{"code", -32002}, {"message", "busy"}}));
  // The error was scripted for one time, so the second request gets the regular answer.
  EXPECT_TRUE(call(*client, 3, "session.list").contains("result"));
  // Sent by hand so that the raw frame with id 99 can be read and checked before the reply to
  // request 4.
  ASSERT_TRUE(client->send_json(request(4, "models.list")));
  EXPECT_EQ(client->next()->value("id", json()), 99);
  // The raw frame comes in addition to the regular reply and does not replace it.
  EXPECT_TRUE(answer(*client, 4).contains("result"));

  // A refused shutdown leaves the engine serving.
  EXPECT_EQ(call(*client, 5, "server.shutdown")["result"], json({{"accepted", false}}));
  EXPECT_TRUE(call(*client, 6, "spaces.list").contains("result"));
  // An empty result means that the process was still running when the wait ended.
  EXPECT_FALSE(child().wait_exit(200).has_value());
}

TEST_F(FakeLegacyRpc, AnAcceptedShutdownClosesEverySocketRemovesTheRecordAndExits) {
  start();
  // A second connection that asks for nothing, to show that the shutdown closes more than the
  // socket it was requested on.
  auto bystander = connect_initialized();
  auto client = connect_initialized();
  const auto asked = steady_clock::now();
  EXPECT_EQ(call(*client, 2, "server.shutdown")["result"], json({{"accepted", true}}));
  for (auto* socket : {client.get(), bystander.get()}) {
    std::optional<test::WebSocketFrame> frame;
    // Passes over other frames until a close arrives. An empty frame means that none came in time;
    // it ends the loop and fails the assertion below.
    while ((frame = socket->next_frame(4000)) && frame->opcode != kCloseOpcode) {
    }
    ASSERT_TRUE(frame.has_value());
    // 1001 is the WebSocket close code for an endpoint that is going away.
    EXPECT_EQ(frame->close_code(), 1001);
    socket->send_frame(kCloseOpcode, frame->payload);  // as a browser answers a close
  }
  EXPECT_EQ(child().wait_exit(4000), 0);
  // Bounds the whole shutdown: the waits above have a limit each and could add up to more than
  // this.
  EXPECT_LT(steady_clock::now() - asked, std::chrono::seconds(4));
  // The record tells others where the engine runs, so it must not outlive the process.
  EXPECT_FALSE(fs::exists(record_file()));
}

TEST_F(FakeLegacyRpc, MistypedLegacyKeysFailLoudly) {
  // In turn: a capability list that is neither array nor object, an unknown edit key, a number for
  // the event stream, a negative interval, a burst without a rate, and a skipped sequence of 0,
  // which no event has because numbering starts at 1.
  const std::vector<json> scenarios = {
      {{"legacy", {{"capabilities", {{"methods", "all"}}}}}},
      {{"legacy", {{"capabilities", {{"events", {{"drop", {"x"}}}}}}}}},
      {{"legacy", {{"eventStream", 3}}}},
      {{"legacy", {{"stream", {{"reorderEvery", -1}}}}}},
      {{"legacy", {{"stream", {{"burst", {{"count", 5}}}}}}}},
      {{"legacy", {{"stream", {{"skipSequences", {0}}}}}}},
  };
  for (const auto& scenario : scenarios) {
    write_scenario(scenario);
    const auto result = test::run_child(engine().string(), {"tavo", "--version"}, {});
    EXPECT_EQ(result.status, 2) << scenario;
    // The message has to name the key with its legacy prefix, so that whoever wrote the scenario
    // can find the mistake.
    EXPECT_NE(result.err.find("scenario key \"legacy."), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tavo::engine
