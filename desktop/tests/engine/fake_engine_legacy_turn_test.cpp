// The fake older engine's turns over real loopback: what a turn streams,
// how the engine answers while one runs, idempotent commands across a
// dropped socket, approvals answered once, and history rewrites.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/fake_legacy_engine.hpp"
#include "support/child_run.hpp"

namespace tavo::engine {
namespace {

using nlohmann::json;

// Added to the scripted features by the two tests that expect a repeated commandId to get its
// first answer back.
constexpr const char* kDurable = "sessions.command-idempotency.durable.v2";

// Reads notifications into `notes` until one has `method`; answers it.
json await_method(test::RpcTestClient& client, std::vector<json>& notes, const std::string& method) {
  // The notification may already have been read while a call waited for its answer, so the
  // collected notes are searched before the socket; otherwise this would wait for a message that
  // is not coming again. The first match wins, so a second notification of the same method needs
  // await_count.
  for (const auto& note : notes) {
    if (note["method"] == method) return note;
  }
  for (;;) {
    const auto message = client.next();
    // When the client has nothing more to give, the result is a null value, not an endless wait.
    if (!message) return json();
    // A message without a method is an answer to some request; it is dropped here, so no caller
    // may still be waiting for one.
    if (!message->contains("method")) continue;
    notes.push_back(*message);
    if ((*message)["method"] == method) return *message;
  }
}

// Reads notifications into `notes` until `count` of them have `method`.
void await_count(test::RpcTestClient& client, std::vector<json>& notes, const std::string& method, std::size_t count) {
  // Counts over the whole vector each time, so notifications gathered by earlier calls are
  // included.
  const auto seen = [&] {
    return static_cast<std::size_t>(
        std::count_if(notes.begin(), notes.end(), [&](const json& note) { return note["method"] == method; }));
  };
  while (seen() < count) {
    const auto message = client.next();
    // Gives up without reporting a failure. The caller has to check for itself that the expected
    // number arrived.
    if (!message) return;
    if (message->contains("method")) notes.push_back(*message);
  }
}

std::vector<std::string> methods_of(const std::vector<json>& notes) {
  std::vector<std::string> out;
  for (const auto& note : notes) out.push_back(note["method"]);
  return out;
}

class FakeLegacyTurns : public FakeLegacyRpc {
 protected:
  // The first conversation of the sample.
  std::string first_session(test::RpcTestClient& client) {
    return call(client, next_id_++, "session.list")["result"]["sessions"][0]["id"];
  }
  // Pass `notes` when the test cares about the turn's first notifications: they can reach the
  // client ahead of the answer, and await_method looks for them in that same vector.
  json submit(test::RpcTestClient& client, const json& params, std::vector<json>* notes = nullptr) {
    return call(client, next_id_++, "session.submit", params, notes);
  }
  json history(test::RpcTestClient& client, const std::string& session) {
    return call(client, next_id_++, "session.history", {{"sessionId", session}})["result"]["history"];
  }
  // Runs on through a whole test, also across several engines or sockets, so no two requests made
  // with it share an id.
  int next_id_ = 10;
};

TEST_F(FakeLegacyTurns, ASubmittedTurnStreamsItsScriptedPartsAndEndsWithTheReply) {
  // The script gives only the events and the usage. The reply is not scripted: the engine joins
  // the text deltas, "Looking" and " done.", into "Looking done.", and leaves the tool, notice and
  // diff parts out of it.
  start({{"legacy",
          {{"turn",
            {{"events",
              {{{"method", "event.text"}, {"params", {{"delta", "Looking"}}}},
               {{"method", "event.tool"}, {"params", {{"name", "bash"}, {"preview", "ls"}}}},
               {{"method", "event.notice"}, {"params", {{"category", "output"}, {"text", "a.txt"}}}},
               {{"method", "event.diff"}, {"params", {{"text", "+line"}}}},
               {{"method", "event.text"}, {"params", {{"delta", " done."}}}}}},
             {"end", {{"usage", {{"outputTokens", 7}}}}}}}}}});
  auto client = connect_initialized();
  const std::string session = first_session(*client);
  const json attachment = {{"kind", "image"}, {"clientId", "c-1"}, {"mime", "image/png"}};
  std::vector<json> notes;
  const json answer =
      submit(*client, {{"sessionId", session}, {"text", "List it"}, {"attachments", {attachment}}}, &notes);
  ASSERT_EQ(answer["result"]["submission"], "started") << answer;
  const json end = await_method(*client, notes, "event.turn_end");
  // The five scripted events keep their order and are framed by what the engine adds itself:
  // turn_start and a task state in front, a task state and turn_end behind.
  EXPECT_EQ(methods_of(notes), (std::vector<std::string>{"event.turn_start", "event.task_state", "event.text",
                                                         "event.tool", "event.notice", "event.diff", "event.text",
                                                         "event.task_state", "event.turn_end"}));
  // Positions 1 and 7 are the two event.task_state entries of the list above. They belong to one
  // stream, and the later one must carry the higher sequence number.
  const json running = notes[1]["params"];
  const json finished = notes[7]["params"];
  EXPECT_EQ(running["state"], "running");
  EXPECT_EQ(running["streamId"], finished["streamId"]);
  EXPECT_LT(running["sequence"].get<long long>(), finished["sequence"].get<long long>());
  EXPECT_EQ(finished["state"], "completed");
  for (const auto& note : notes) EXPECT_EQ(note["params"]["turnId"], answer["result"]["turnId"]) << note;
  EXPECT_EQ(end["params"]["reply"], "Looking done.");
  EXPECT_EQ(end["params"]["status"], "completed");
  EXPECT_EQ(end["params"]["usage"]["outputTokens"], 7);
  EXPECT_TRUE(end["params"]["ctx"].contains("pct"));

  const json kept = history(*client, session);
  // A finished turn leaves two messages at the end of the history: the user's, second from last
  // with its attachment unchanged, and the assistant's reply after it.
  const json user = kept[kept.size() - 2];
  EXPECT_EQ(user["text"], "List it");
  EXPECT_EQ(user["attachments"], json::array({attachment}));
  EXPECT_EQ(kept.back(), json({{"role", "assistant"}, {"text", "Looking done."}}));
}

TEST_F(FakeLegacyTurns, AFailingTurnEndsBlockedWithItsError) {
  // The scripted end says "failed", yet the task state that goes with it is "blocked"; the two
  // notifications use different words for the same outcome.
  start({{"legacy", {{"turn", {{"end", {{"error", "provider error"}, {"status", "failed"}}}}}}}});
  auto client = connect_initialized();
  std::vector<json> notes;
  ASSERT_TRUE(submit(*client, {{"sessionId", first_session(*client)}, {"text", "Go"}}).contains("result"));
  const json end = await_method(*client, notes, "event.turn_end");
  EXPECT_EQ(end["params"]["error"], "provider error");
  // await_method stops reading at turn_end, which is therefore the last note, and the one before
  // it is the closing task state.
  EXPECT_EQ(notes[notes.size() - 2]["params"]["state"], "blocked");
}

TEST_F(FakeLegacyTurns, WhileATurnRunsSubmitAnswersAsScriptedAndSteerAndInterruptActOnIt) {
  // `expected` is a number when the second submit must be refused with that error code, and an
  // object when it must succeed with exactly that result. "<turn>" marks where the running turn's
  // id belongs, which is known only after the first submit.
  struct Case {
    json turn;
    json expected;  // the answer's result, or its error code
  };
  // All cases hold the turn open. Without `whileRunning` the second submit is an error. With
  // "not_submitted" and no scripted reason the reason is "busy", and `reportActiveTurn` false
  // leaves activeTurnId out of the answer.
  const std::vector<Case> cases = {
      {{{"hold", true}}, -32002},
      {{{"hold", true}, {"whileRunning", "steered"}}, {{"submission", "steered"}, {"activeTurnId", "<turn>"}}},
      {{{"hold", true}, {"whileRunning", "not_submitted"}, {"reason", "configuration_mismatch"}},
       {{"submission", "not_submitted"}, {"reason", "configuration_mismatch"}, {"activeTurnId", "<turn>"}}},
      {{{"hold", true}, {"whileRunning", "not_submitted"}, {"reportActiveTurn", false}},
       {{"submission", "not_submitted"}, {"reason", "busy"}}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.turn.dump());
    // Each case needs an engine of its own, since the script is given at the start; the stop() at
    // the end of the round makes room for the next.
    start({{"legacy", {{"turn", each.turn}}}});
    auto client = connect_initialized();
    const std::string session = first_session(*client);
    const std::string turn = submit(*client, {{"sessionId", session}, {"text", "First"}})["result"]["turnId"];
    const json again = submit(*client, {{"sessionId", session}, {"text", "Second"}});
    if (each.expected.is_number()) {
      EXPECT_EQ(again["error"]["code"], each.expected);
    } else {
      json expected = each.expected;
      if (expected.contains("activeTurnId")) expected["activeTurnId"] = turn;
      // Compares the whole result, so in the last case an activeTurnId that should have been left
      // out makes this fail.
      EXPECT_EQ(again["result"], expected);
    }
    // `whileRunning` governs session.submit alone: session.send and session.compact are refused
    // with -32002 in every case, even where a submit is steered into the turn.
    EXPECT_EQ(call(*client, next_id_++, "session.send", {{"sessionId", session}, {"text", "x"}})["error"]["code"],
              -32002);
    EXPECT_EQ(call(*client, next_id_++, "session.compact", {{"sessionId", session}})["error"]["code"], -32002);
    // A steer has to name the turn it is meant for. With "other" it is refused although a turn is
    // running, which protects a message from landing in a turn the sender did not mean.
    const json wrong = {{"sessionId", session}, {"text", "Also"}, {"expectedTurnId", "other"}};
    EXPECT_EQ(call(*client, next_id_++, "session.steer", wrong)["error"]["code"], -32002);
    const json right = {{"sessionId", session}, {"text", "Also"}, {"expectedTurnId", turn}};
    EXPECT_EQ(call(*client, next_id_++, "session.steer", right)["result"], json::object());
    // The held turn has not written a reply yet, so the steered text is the last message in the
    // history.
    EXPECT_EQ(history(*client, session).back()["text"], "Also");

    std::vector<json> notes;
    // A held turn does not end by itself. The interrupt ends it, and turn_end must carry the id
    // handed out by the first submit.
    EXPECT_EQ(call(*client, next_id_++, "session.interrupt", {{"sessionId", session}}, &notes)["result"],
              json::object());
    EXPECT_EQ(await_method(*client, notes, "event.turn_end")["params"]["turnId"], turn);
    // Stopped: the next message starts a turn of its own.
    EXPECT_EQ(submit(*client, {{"sessionId", session}, {"text", "Third"}})["result"]["submission"], "started");
    stop();
  }
}

TEST_F(FakeLegacyTurns, ARepeatedCommandIdAnswersTheFirstOutcomeEvenAfterTheSocketDropped) {
  // For one call only, session.submit is carried out but the socket closes in place of an answer.
  // That is the case a client cannot tell from a lost request. The held turn stays active, which
  // the refusal further down depends on.
  start({{"legacy", {{"turn", {{"hold", true}}}, {"capabilities", {{"features", {{"add", json::array({kDurable})}}}}}}},
         {"methods", {{"session.submit", {{"close", true}, {"perform", true}, {"times", 1}}}}}});
  auto first = connect_initialized();
  const std::string session = first_session(*first);
  const json params = {{"sessionId", session}, {"text", "Once"}, {"commandId", "cmd-1"}};
  // The client sees no result here, though the turn has started on the engine's side.
  EXPECT_FALSE(submit(*first, params).contains("result"));

  auto second = connect_initialized();
  const json replayed = submit(*second, params);
  // A fresh submit would be refused now, as the first turn is still running. "started" can only be
  // the kept outcome of cmd-1.
  EXPECT_EQ(replayed["result"]["submission"], "started") << replayed;
  EXPECT_EQ(submit(*second, params)["result"], replayed["result"]);
  // The same command was sent three times over two sockets; one user message in the history shows
  // that it was carried out once.
  int users = 0;
  for (const auto& message : history(*second, session)) users += message["text"] == "Once" ? 1 : 0;
  EXPECT_EQ(users, 1);
  // A refusal is kept as well.
  const json busy = {{"sessionId", session}, {"text", "Later"}, {"commandId", "cmd-2"}};
  // cmd-2 is refused because the turn of cmd-1 is still held.
  EXPECT_EQ(submit(*second, busy)["error"]["code"], -32002);
  call(*second, next_id_++, "session.interrupt", {{"sessionId", session}});
  // The interrupt has cleared the way, so a new command would start a turn. The same id still gets
  // the old refusal: a client that wants another try needs a new commandId.
  EXPECT_EQ(submit(*second, busy)["error"]["code"], -32002);
}

TEST_F(FakeLegacyTurns, ApprovalsAreAnsweredOnceAndATaskPermissionIsGrantedAndRevoked) {
  const json plain = {{"approvalId", "ap-1"}, {"question", "Run ls?"}, {"allowAlways", true}};
  const json task = {{"approvalId", "ap-2"},
                     {"question", "Run tests?"},
                     {"allowForTask", true},
                     {"expiresAt", "2099-01-01T00:00:00Z"},
                     {"taskApproval", {{"toolFamily", "python"}, {"summary", "Tests"}, {"durationMs", 900000}}}};
  start({{"legacy",
          {{"turn",
            {{"hold", true},
             {"events",
              {{{"method", "approval.request"}, {"params", plain}},
               {{"method", "approval.request"}, {"params", task}}}}}},
           {"capabilities", {{"features", {{"add", json::array({kDurable})}}}}}}}});
  auto client = connect_initialized();
  const std::string session = first_session(*client);
  std::vector<json> notes;
  const json started = submit(*client, {{"sessionId", session}, {"text", "Go"}}, &notes);
  ASSERT_TRUE(started.contains("result")) << started;
  // Waits for two, because await_method would be content with the first request and the snapshot
  // could then be taken before the second was pending.
  await_count(*client, notes, "approval.request", 2);
  const json snap = call(*client, next_id_++, "events.snapshot", {{"sessionIds", json::array({session})}});
  const json pending = snap["result"];
  EXPECT_EQ(pending["approvals"].size(), 2u) << pending;

  // This reply has no commandId, so the repeat cannot be matched to an earlier outcome. It finds
  // ap-1 no longer pending and gets -32602.
  const json allow = {{"approvalId", "ap-1"}, {"allow", true}, {"always", false}};
  EXPECT_EQ(call(*client, next_id_++, "approval.reply", allow)["result"], json::object());
  EXPECT_EQ(call(*client, next_id_++, "approval.reply", allow)["error"]["code"], -32602);

  const json for_task = {{"approvalId", "ap-2"}, {"sessionId", session}, {"scope", "session"},
                         {"allow", true},        {"forTask", true},      {"commandId", "cmd-t"}};
  // Collects into `notes` because the state event may arrive before the answer does; the await
  // below finds it either way.
  const json granted = call(*client, next_id_++, "approval.reply", for_task, &notes)["result"];
  EXPECT_EQ(granted["taskApprovalState"]["active"], true) << granted;
  EXPECT_EQ(granted["taskApprovalState"]["toolFamilies"], json::array({"python"}));
  const json event = await_method(*client, notes, "event.task_approval_state")["params"];
  // Here the repeat carries cmd-t again and gets the first result back, where the repeated reply
  // to ap-1 was an error.
  EXPECT_EQ(call(*client, next_id_++, "approval.reply", for_task)["result"], granted);
  EXPECT_EQ(event["sessionId"], session);
  EXPECT_EQ(event["canRevoke"], true);
  EXPECT_EQ(call(*client, next_id_++, "events.snapshot",
                 {{"sessionIds", json::array({session})}})["result"]["taskApprovalStates"]
                .size(),
            1u);

  const json revoke = {{"sessionId", session}, {"commandId", "cmd-r"}};
  EXPECT_EQ(call(*client, next_id_++, "session.task-approval.revoke", revoke)["result"]["taskApprovalState"]["active"],
            false);
  // A new commandId keeps this from being a replay of cmd-r. It is judged afresh, and with the
  // permission already revoked there is nothing left to revoke.
  EXPECT_EQ(call(*client, next_id_++, "session.task-approval.revoke",
                 {{"sessionId", session}, {"commandId", "r2"}})["error"]["code"],
            -32602);
}

TEST_F(FakeLegacyTurns, DelegatedRequestsAreAnsweredOnceAndListedInTheSnapshotUntilThen) {
  const std::string question_id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  // Both requests name a session and turn of their own, "child" and "child-turn", not those of the
  // conversation that was submitted to. Replies have to use these ids.
  const json delegated = {{"sessionId", "child"}, {"turnId", "child-turn"}, {"expiresAt", "2099-01-01T00:00:00Z"}};
  json question = delegated;
  question["questionId"] = question_id;
  question["questions"] = json::array({{{"id", "q"}, {"question", "Which?"}}});
  json approval = delegated;
  approval["approvalId"] = "dap";
  approval["question"] = "Run it?";
  start({{"legacy",
          {{"turn",
            {{"hold", true},
             {"events",
              {{{"method", "external.question.request"}, {"params", question}},
               {{"method", "agent.approval.request"}, {"params", approval}}}}}}}}});
  auto client = connect_initialized();
  const std::string session = first_session(*client);
  std::vector<json> notes;
  submit(*client, {{"sessionId", session}, {"text", "Delegate"}}, &notes);
  // Events are sent in the scripted order, so once the approval has arrived the question before it
  // is pending as well, and the snapshot can be expected to hold both.
  const json request = await_method(*client, notes, "agent.approval.request")["params"];
  EXPECT_EQ(request["sessionId"], "child");
  const json ids = json::array({session});
  // The snapshot is asked for the submitting session only, and still lists the requests that
  // belong to "child".
  json snapshot = call(*client, next_id_++, "events.snapshot", {{"sessionIds", ids}})["result"];
  EXPECT_EQ(snapshot["externalQuestions"].size(), 1u) << snapshot;
  EXPECT_EQ(snapshot["agentApprovals"].size(), 1u) << snapshot;

  // Cancelling is a reply too: the answers stay empty, `cancelled` is true, and the question
  // resolves with the outcome "cancelled".
  const json cancel = {{"questionId", question_id}, {"sessionId", "child"}, {"turnId", "child-turn"},
                       {"answers", json::object()}, {"cancelled", true},    {"commandId", "c1"}};
  EXPECT_EQ(call(*client, next_id_++, "external.question.reply", cancel, &notes)["result"], json::object());
  EXPECT_EQ(await_method(*client, notes, "external.question.resolved")["params"]["outcome"], "cancelled");
  // This scenario does not add kDurable, and the repeat is refused as already answered although it
  // carries the same commandId.
  EXPECT_EQ(call(*client, next_id_++, "external.question.reply", cancel)["error"]["code"], -32602);

  // A wrong turnId is refused without using up the approval, since the same reply with
  // "child-turn" succeeds right after.
  const json allow = {{"approvalId", "dap"}, {"sessionId", "child"}, {"turnId", "other"}, {"allow", true}};
  EXPECT_EQ(call(*client, next_id_++, "agent.approval.reply", allow)["error"]["code"], -32602);
  json right = allow;
  right["turnId"] = "child-turn";
  EXPECT_EQ(call(*client, next_id_++, "agent.approval.reply", right)["result"], json::object());
  EXPECT_EQ(call(*client, next_id_++, "agent.approval.reply", right)["error"]["code"], -32602);
  snapshot = call(*client, next_id_++, "events.snapshot", {{"sessionIds", ids}})["result"];
  // With nothing pending the lists are empty arrays, not missing keys.
  EXPECT_EQ(snapshot["externalQuestions"], json::array());
  EXPECT_EQ(snapshot["agentApprovals"], json::array());
}

TEST_F(FakeLegacyTurns, CompactReplacesTheHistoryAndRewindDropsTheLastUserTurns) {
  start({{"legacy", {{"turn", {{"intervalMs", 1}}}}}});
  auto client = connect_initialized();
  const std::string session = first_session(*client);
  for (const char* text : {"one", "two", "three"}) {
    std::vector<json> notes;
    submit(*client, {{"sessionId", session}, {"text", text}}, &notes);
    // Each turn has to end before the next submit, which would otherwise be refused because a turn
    // is running.
    await_method(*client, notes, "event.turn_end");
  }
  // Rewinding counts user turns, not messages: n = 2 removes "two" and "three" together with their
  // replies. "one" is then second from last, with its reply behind it.
  const json rewound =
      call(*client, next_id_++, "session.rewind", {{"sessionId", session}, {"n", 2}})["result"]["history"];
  EXPECT_EQ(rewound.back()["role"], "assistant");
  EXPECT_EQ(rewound[rewound.size() - 2]["text"], "one");
  // Compacting is possible here because no turn is running. It leaves a single message, and a
  // later session.history must return that same shortened list.
  const json compacted = call(*client, next_id_++, "session.compact", {{"sessionId", session}})["result"];
  EXPECT_EQ(compacted["history"].size(), 1u);
  EXPECT_TRUE(compacted["ctx"].contains("pct"));
  EXPECT_EQ(history(*client, session), compacted["history"]);
}

TEST_F(FakeLegacyTurns, MistypedTurnKeysFailLoudly) {
  // In turn: an unknown word, an event without a method, a negative interval, a string for a flag,
  // and a number where an object belongs.
  for (const json& turn : {json({{"whileRunning", "maybe"}}), json({{"events", {{{"params", json::object()}}}}}),
                           json({{"intervalMs", -1}}), json({{"hold", "yes"}}), json({{"end", 1}})}) {
    write_scenario({{"legacy", {{"turn", turn}}}});
    // The scenario is checked even for `--version`, so a bad key shows up as exit status 2 without
    // starting a server.
    EXPECT_EQ(test::run_child(engine().string(), {"tavo", "--version"}, {}).status, 2) << turn;
  }
}

}  // namespace
}  // namespace tavo::engine
