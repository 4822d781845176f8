/*
 * Sends JSON arguments through dispatch_command and checks the reply, where the work runs and what
 * it touches. command_cases holds the expected command table, with argument objects that decode
 * and some that do not. The Dispatch fixture supplies a fake app, a fake window and a queue for
 * tasks, and collects replies through the callback. Main commands reply before dispatch_command
 * returns; Task commands reply once the queue is run. Some tests walk the whole table, the others
 * look at single commands, foreign names and failures.
 */
#include "shell/dispatcher.hpp"

#include "commands/command_name.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "commands/app_state.hpp"
#include "shell/command_table.hpp"
#include "support/fake_app.hpp"
#include "support/fake_window.hpp"
#include "support/queue_runtime.hpp"

namespace tavo::shell {
namespace {

// An answer as text: the compact JSON of a value, or "rejected: <message>".
std::string text_of(const CommandOutcome& outcome) {
  // dump() puts a JSON string in quotes, so a value cannot be mistaken for a rejection, which
  // starts with the bare word.
  return outcome ? outcome->dump() : "rejected: " + outcome.error();
}

// Commands whose work touches the machine (engines, files in the home) are
// not run with good arguments here; their own tests do that. Arguments that
// do not decode are refused before any work starts, so those still run.
const std::string runs_elsewhere;

// The key shows up twice, in the shared opening and again in the reason. For command "c" and key
// "k" the text ends in "command c missing required key k".
std::string missing(const std::string& name, const std::string& key) {
  return "rejected: invalid args `" + key + "` for command `" + name + "`: command " + name + " missing required key " +
         key;
}

// Has the same opening as missing(), but the reason comes from the decoder and names the type or
// value it found and what it expected.
std::string invalid(const std::string& name, const std::string& key, const std::string& reason) {
  return "rejected: invalid args `" + key + "` for command `" + name + "`: " + reason;
}

// Answers are compared as text, so the order of the keys counts as much as their values.
const std::string storage_status =
    R"({"supported":false,"directory":"","managedEntries":0,"managedBytes":0,"protectedEntries":0,)"
    R"("removedEntries":0,"reclaimedBytes":0,"failedEntries":0,"scanComplete":true})";

// One expected row of the command table. Rows are matched with command_table by position, not
// looked up by name.
struct CommandCase {
  std::string name;
  RunsOn runs_on;
  // Argument objects (JSON text) that decode; each answers `answer`, unless
  // that is `runs_elsewhere`.
  std::vector<std::string> accepted;
  std::string answer;
  // Argument objects that do not decode, with the rejection each gets.
  std::vector<std::pair<std::string, std::string>> rejected = {};
};

// Builds the rows in the order of the real table. A command added there needs its row at the same
// index here, or the rows after it are compared with the wrong neighbours.
std::vector<CommandCase> command_cases() {
  using enum RunsOn;
  // For commands without parameters: an empty object, null and an object with unknown keys are all
  // expected to decode.
  const std::vector<std::string> none = {"{}", "null", R"({"unused":[1]})"};
  // Builds the row for a command that takes one string id. An absent id and a null id are told
  // apart: the first is a missing key, the second a wrong type.
  auto id_case = [](const std::string& name) {
    return CommandCase{name,
                       Task,
                       {R"({"id":"w1"})", R"({"id":"","x":1})"},
                       runs_elsewhere,
                       {{"{}", missing(name, "id")},
                        {R"({"id":null})", invalid(name, "id", "invalid type: null, expected a string")},
                        {R"({"id":7})", invalid(name, "id", "invalid type: integer `7`, expected a string")}}};
  };
  // Optional arguments may be absent or null, while required ones may be neither. Integers are
  // checked for range rather than cut: 70000 is above the u16 limit of 65535, and -1 is refused
  // for u32. 5.0 is refused as floating point although it is whole. A bad element in a list is
  // reported under the list's key, without its index.
  return {
      {"get_home", Main, none, runs_elsewhere},
      {"set_badge",
       Main,
       {"null", "{}", R"({"count":null})", R"({"count":3,"extra":"x"})", R"({"count":-2})"},
       "null",
       {{R"({"count":"3"})", invalid("set_badge", "count", R"(invalid type: string "3", expected i64)")},
        {R"({"count":1.5})", invalid("set_badge", "count", "invalid type: floating point `1.5`, expected i64")}}},
      {"start_serve", Task, none, runs_elsewhere},
      {"start_panel",
       Task,
       {R"({"command":"node","args":["a"],"cwd":"/tmp","portHint":65535})",
        R"({"command":"node","args":[],"cwd":null,"portHint":null})", R"({"command":"node","args":[],"more":1})"},
       runs_elsewhere,
       {{R"({"args":[]})", missing("start_panel", "command")},
        {R"({"command":"node"})", missing("start_panel", "args")},
        {R"({"command":"node","args":"a"})",
         invalid("start_panel", "args", R"(invalid type: string "a", expected a sequence)")},
        {R"({"command":"node","args":[1]})",
         invalid("start_panel", "args", "invalid type: integer `1`, expected a string")},
        {R"({"command":"node","args":[],"cwd":5})",
         invalid("start_panel", "cwd", "invalid type: integer `5`, expected a string")},
        {R"({"command":"node","args":[],"portHint":70000})",
         invalid("start_panel", "portHint", "invalid value: integer `70000`, expected u16")},
        // The first failing argument, in argument order, is the one named.
        {R"({"command":1,"portHint":70000})",
         invalid("start_panel", "command", "invalid type: integer `1`, expected a string")}}},
      {"read_discovery", Main, none, runs_elsewhere},
      {"read_serve_log", Main, none, runs_elsewhere},
      {"renderer_ready", Main, none, "null"},
      {"write_temp_image",
       Main,
       {R"({"dataBase64":"AAAA"})"},
       runs_elsewhere,
       {{"{}", missing("write_temp_image", "dataBase64")},
        {R"({"database64":"AAAA"})", missing("write_temp_image", "dataBase64")},
        {R"({"dataBase64":[]})",
         invalid("write_temp_image", "dataBase64", "invalid type: sequence, expected a string")}}},
      id_case("workspace_file_open"),
      {"desktop_update_info", Main, none,
       R"({"arch":"x86_64","channel":"stable","desktop":"1.2.1","engine":"1.2.0","isolatedCandidate":false})"},
      {"submit_crash_report",
       Task,
       {R"({"report":{}})"},
       runs_elsewhere,
       {{"{}", missing("submit_crash_report", "report")},
        {R"({"report":{}})", invalid("submit_crash_report", "report", "missing field `reportVersion`")},
        {R"({"report":"x"})", invalid("submit_crash_report", "report",
                                      R"(invalid type: string "x", expected struct DesktopCrashSubmission)")}}},
      {"workspace_entry_mode", Main, none, runs_elsewhere},
      {"workspace_connection",
       Task,
       {"{}", R"({"clientLocale":null})", R"({"clientLocale":"de-DE"})"},
       runs_elsewhere,
       {{R"({"clientLocale":false})",
         invalid("workspace_connection", "clientLocale", "invalid type: boolean `false`, expected a string")}}},
      {"restart_after_update", Main, none, runs_elsewhere},
      {"desktop_check_update", Task, none, runs_elsewhere},
      {"pending_crash_report", Main, none, runs_elsewhere},
      {"inspect_terminal_tavo", Task, none, runs_elsewhere},
      id_case("workspace_media_reveal"),
      {"terminate_legacy_serve",
       Task,
       {R"({"expectedPid":4242})", R"({"expectedPid":0,"pid":1})"},
       runs_elsewhere,
       {{"{}", missing("terminate_legacy_serve", "expectedPid")},
        {"null", missing("terminate_legacy_serve", "expectedPid")},
        {R"({"expected_pid":4242})", missing("terminate_legacy_serve", "expectedPid")},
        {R"({"expectedPid":-1})",
         invalid("terminate_legacy_serve", "expectedPid", "invalid value: integer `-1`, expected u32")},
        {R"({"expectedPid":"5"})",
         invalid("terminate_legacy_serve", "expectedPid", R"(invalid type: string "5", expected u32)")},
        {R"({"expectedPid":5.0})",
         invalid("terminate_legacy_serve", "expectedPid", "invalid type: floating point `5.0`, expected u32")}}},
      {"desktop_updater_target", Main, none, "null"},
      {"read_presentation_image",
       Main,
       {R"({"path":"/tmp/a.png"})"},
       runs_elsewhere,
       {{"{}", missing("read_presentation_image", "path")},
        {R"({"path":{}})", invalid("read_presentation_image", "path", "invalid type: map, expected a string")}}},
      {"record_renderer_failure",
       Main,
       {R"({"errorName":"TypeError","componentNames":["A","B"]})", R"({"errorName":"","componentNames":[]})"},
       runs_elsewhere,
       {{R"({"componentNames":[]})", missing("record_renderer_failure", "errorName")},
        {R"({"errorName":"E"})", missing("record_renderer_failure", "componentNames")},
        {R"({"errorName":"E","componentNames":[null]})",
         invalid("record_renderer_failure", "componentNames", "invalid type: null, expected a string")}}},
      {"workspace_dev_connection", Main, none, "rejected: Workspace Dev is unavailable in release builds"},
      id_case("workspace_media_download"),
      {"inspect_command_line_tavo", Task, none, runs_elsewhere},
      {"install_command_line_tavo", Task, none, runs_elsewhere},
      {"classify_attachment_paths",
       Main,
       {R"({"paths":[]})", R"({"paths":["/a","b c"]})"},
       runs_elsewhere,
       {{"{}", missing("classify_attachment_paths", "paths")},
        {R"({"paths":null})", invalid("classify_attachment_paths", "paths", "invalid type: null, expected a sequence")},
        {R"({"paths":["/a",true]})",
         invalid("classify_attachment_paths", "paths", "invalid type: boolean `true`, expected a string")}}},
      {"take_update_restart_marker", Main, none, runs_elsewhere},
      {"desktop_restart_for_update", Main, none, runs_elsewhere},
      {"clean_desktop_update_storage", Main, none, storage_status},
      {"discard_pending_crash_report", Main, none, runs_elsewhere},
      {"workspace_export_conversation",
       Task,
       {R"({"text":"hello"})"},
       runs_elsewhere,
       {{"{}", missing("workspace_export_conversation", "text")},
        {R"({"text":1})",
         invalid("workspace_export_conversation", "text", "invalid type: integer `1`, expected a string")}}},
      {"synchronize_command_line_tavo", Task, none, runs_elsewhere},
      {"ensure_extension_window_width", Main, none, "true"},
      {"inspect_desktop_update_storage", Main, none, storage_status},
  };
}

// Gives each test its own app, window, queue and answer list, so badge requests and planted
// failures do not carry over. State kept outside the fixture, such as LOCAL_CANDIDATE_ISOLATION,
// does carry over and has to be put back by the test that changes it.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wide enough that the extension width fits, so the window widens.
    window.current = DisplayWorkArea{0, 0, 1920, 1080, 1.0};
    // The list, the current display and the primary one all describe the same screen.
    window.display_list = {*window.current};
    window.primary = window.current;
    // The app gets the address of the fixture's window. The window is declared before the app, so
    // it is destroyed after it.
    app.windows["main"] = &window;
  }

  // Dispatches one call; answers are collected in `answers`.
  bool dispatch(const std::string& name, const Json& args) {
    // Back to the default width, so a widening call can widen again.
    window.size = {1100, 760};
    // The return value tells only whether the name is known: a call with arguments that do not
    // decode still returns true and gets its rejection through the callback. The callback keeps a
    // pointer to the fixture, so queued tasks must run while the fixture is alive.
    return dispatch_command(CommandCall{name, args, CommandContext{&app, &window, &runtime},
                                        [this](CommandOutcome outcome) { answers.push_back(text_of(outcome)); }});
  }

  // Dispatches, lets any task finish, and answers the one reply.
  std::string answer_of(const std::string& name, const Json& args) {
    // Replies left from an earlier call would spoil the count of one below.
    answers.clear();
    EXPECT_TRUE(dispatch(name, args)) << name;
    // Needed for Task commands, which have not replied yet; a Main command already has.
    runtime.run_all();
    // Exactly one reply is the rule: none would leave the caller waiting, and two would answer the
    // same call twice.
    EXPECT_EQ(answers.size(), 1u) << name;
    // A failed EXPECT does not stop the function, so front() has to be kept off an empty list.
    return answers.empty() ? "" : answers.front();
  }

  FakeWindow window;
  FakeApp app;
  // Holds tasks until run_all, which lets a test look at the moment between the dispatch and the
  // work.
  QueueRuntime runtime;
  std::vector<std::string> answers;
};

TEST_F(Dispatch, TableHoldsEveryCommandInOrderWithWhereItRuns) {
  const auto cases = command_cases();
  const auto table = command_table();
  // Both sizes are asserted, not just expected, because the loop indexes the two lists with the
  // same i.
  ASSERT_EQ(table.size(), 35u);
  ASSERT_EQ(cases.size(), 35u);
  int tasks = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].name, cases[i].name);
    EXPECT_EQ(table[i].runs_on, cases[i].runs_on) << cases[i].name;
    // The comparison adds 0 or 1, so this counts the Task rows.
    tasks += table[i].runs_on == RunsOn::Task;
  }
  // Eight by design, plus the panel launch (up to 20 s), the three tool
  // commands (hashing files of up to 512 MiB) and the older engine's start
  // and stop (waiting up to 5 s), which must not stall the window.
  EXPECT_EQ(tasks, 14);
}

TEST_F(Dispatch, EveryCommandAnswersItsAcceptedArguments) {
  for (const auto& c : command_cases()) {
    if (c.answer == runs_elsewhere) continue;
    for (const auto& args : c.accepted) {
      // Each argument object is a dispatch of its own, and all those of one row must give the same
      // text.
      EXPECT_EQ(answer_of(c.name, Json::parse(args)), c.answer) << c.name << " " << args;
    }
  }
}

TEST_F(Dispatch, EveryCommandRejectsArgumentsThatDoNotDecode) {
  for (const auto& c : command_cases()) {
    for (const auto& [args, rejection] : c.rejected) {
      EXPECT_EQ(answer_of(c.name, Json::parse(args)), rejection) << c.name << " " << args;
    }
  }
}

TEST_F(Dispatch, MainCommandsAnswerBeforeReturningAndTasksOnlyOnTheRuntime) {
  for (const auto& c : command_cases()) {
    answers.clear();
    // Arguments that do not decode too: a task reports that from the task.
    std::vector<std::string> calls;
    // At most two calls per row: the first accepted one if its answer can be checked here, and the
    // first rejected one if there is any. A row with neither, such as get_home, is not dispatched
    // in this test.
    if (c.answer != runs_elsewhere) calls.push_back(c.accepted.front());
    if (!c.rejected.empty()) calls.push_back(c.rejected.front().first);
    for (const auto& args : calls) {
      answers.clear();
      ASSERT_TRUE(dispatch(c.name, Json::parse(args)));
      if (c.runs_on == RunsOn::Main) {
        EXPECT_EQ(answers.size(), 1u) << c.name;
        // A Main command must not leave work behind either, even when it has already replied.
        EXPECT_TRUE(runtime.tasks.empty()) << c.name;
      } else {
        // Has to be checked before run_all, since afterwards an early reply would look the same as
        // a proper one.
        EXPECT_TRUE(answers.empty()) << c.name << " answered before its task ran";
        EXPECT_EQ(runtime.tasks.size(), 1u) << c.name;
        runtime.run_all();
        EXPECT_EQ(answers.size(), 1u) << c.name;
      }
    }
  }
}

TEST_F(Dispatch, OtherNamesAreNotOursAndGetNoAnswer) {
  // Near misses by space, case, hyphen and length. The explicit length 9 keeps a NUL after the
  // eight letters of get_home; a comparison that stops at the NUL would take it for the real name.
  const std::vector<std::string> names = {
      "get_home ", " get_home", "Get_home", "get-home",         "GET_HOME",
      "get_hom",   "get_homes", "",         "renderer_ready\n", std::string("get_home\0", 9)};
  for (const auto& name : names) {
    answers.clear();
    // For an unknown name the callback stays unused and false is the only signal, so it is up to
    // the caller to report it.
    EXPECT_FALSE(dispatch(name, Json::object())) << "[" << name << "]";
    EXPECT_TRUE(runtime.tasks.empty());
    EXPECT_TRUE(answers.empty()) << "[" << name << "]";
  }
  EXPECT_EQ(unknown_command_message("Get_home"), "Command Get_home not found");
  // The name is inserted as it is, so an empty one leaves two spaces in a row.
  EXPECT_EQ(unknown_command_message(""), "Command  not found");
}

TEST_F(Dispatch, SetBadgeAsksForTheMainWindowsBadge) {
  // Null, an empty object and a null count all arrive as no count, while 0 arrives as the number
  // 0. The two must stay distinct on the way to the app.
  const struct {
    const char* args;
    std::optional<int64_t> count;
  } cases[] = {{"null", std::nullopt},
               {"{}", std::nullopt},
               {R"({"count":null})", std::nullopt},
               {R"({"count":12,"other":true})", 12},
               {R"({"count":0})", 0}};
  for (const auto& c : cases) {
    app.badge_requests.clear();
    EXPECT_EQ(answer_of("set_badge", Json::parse(c.args)), "null");
    // Asserted because the lines below read element 0.
    ASSERT_EQ(app.badge_requests.size(), 1u) << c.args;
    EXPECT_EQ(app.badge_requests[0].window_label, "main");
    EXPECT_EQ(app.badge_requests[0].count, c.count) << c.args;
    EXPECT_EQ(app.badge_requests[0].desktop_entry, "tavo.desktop");
  }
}

TEST_F(Dispatch, SetBadgeIgnoresAFailingBadgeAndAMissingWindow) {
  // The request is still made and recorded, but its failure is not passed on: the page gets null
  // as if it had worked.
  app.badge_failure = "no launcher entry";
  EXPECT_EQ(answer_of("set_badge", Json::parse(R"({"count":1})")), "null");
  EXPECT_EQ(app.badge_requests.size(), 1u);

  // The call still carries a window in its context. That no request is made shows that the badge's
  // window is looked up in the app's list.
  app.windows.clear();
  app.badge_requests.clear();
  EXPECT_EQ(answer_of("set_badge", Json::parse(R"({"count":1})")), "null");
  EXPECT_TRUE(app.badge_requests.empty());
}

TEST_F(Dispatch, SetBadgeThatDoesNotDecodeTouchesNothing) {
  // Decoding comes before any effect, so a rejected call must leave no badge request behind.
  EXPECT_EQ(answer_of("set_badge", Json::parse(R"({"count":true})")),
            invalid("set_badge", "count", "invalid type: boolean `true`, expected i64"));
  EXPECT_TRUE(app.badge_requests.empty());
}

TEST_F(Dispatch, RendererReadyIsRecorded) {
  // Json() is the null value, which a command without parameters takes just like an empty object.
  EXPECT_EQ(answer_of("renderer_ready", Json()), "null");
  EXPECT_TRUE(renderer_started());
}

TEST_F(Dispatch, UpdateStorageAnswersAreConstant) {
  // Alternates the two commands, so a clean that changed what inspect reports would show up in the
  // next round.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(answer_of("inspect_desktop_update_storage", Json::object()), storage_status);
    EXPECT_EQ(answer_of("clean_desktop_update_storage", Json::object()), storage_status);
  }
}

TEST_F(Dispatch, UpdateInfoFollowsTheCandidateFlag) {
  LOCAL_CANDIDATE_ISOLATION = true;
  const auto isolated = answer_of("desktop_update_info", Json::object());
  // Put back before anything is compared, so that a mismatch cannot leave the flag set for later
  // tests.
  LOCAL_CANDIDATE_ISOLATION = false;
  EXPECT_EQ(
      isolated,
      R"({"arch":"x86_64","channel":"local-candidate","desktop":"1.2.1","engine":"1.2.0","isolatedCandidate":true})");
  EXPECT_EQ(answer_of("desktop_update_info", Json::object()),
            R"({"arch":"x86_64","channel":"stable","desktop":"1.2.1","engine":"1.2.0","isolatedCandidate":false})");
}

TEST_F(Dispatch, ExtensionWidthActsOnTheCallingWindow) {
  // This window is not in the app's list; the command can reach it only through the call's
  // context.
  FakeWindow other;
  other.window_label = "other";
  other.current = window.current;
  // Calls dispatch_command directly because the fixture's helper passes its own window. The reply
  // can be read at once, as this is a Main command.
  dispatch_command(CommandCall{"ensure_extension_window_width", Json::object(), CommandContext{&app, &other, &runtime},
                               [this](CommandOutcome outcome) { answers.push_back(text_of(outcome)); }});
  EXPECT_EQ(answers, std::vector<std::string>{"true"});
  EXPECT_TRUE(other.called("set_size"));
  EXPECT_FALSE(window.called("set_size"));
}

TEST_F(Dispatch, ExtensionWidthPassesTheWindowsMessageOn) {
  // Makes the fake's outer_size report an error with this text instead of a size.
  window.failures["outer_size"] = "gone";
  const auto answer = answer_of("ensure_extension_window_width", Json::object());
  // rfind with position 0 can match only at the very start, so this tests for a prefix. Together
  // with the search for "gone" it leaves the wording in between free to change.
  EXPECT_EQ(answer.rfind("rejected: ", 0), 0u) << answer;
  EXPECT_NE(answer.find("gone"), std::string::npos) << answer;
}

// Throws where the planted failures of FakeWindow return an error as a Result, so the test reaches
// the path for exceptions.
struct ThrowingWindow : FakeWindow {
  Result<PhysicalPosition> outer_position() override { throw std::runtime_error("boom"); }
};

TEST_F(Dispatch, AThrowingHandlerBecomesAMessage) {
  ThrowingWindow throwing;
  throwing.current = window.current;
  dispatch_command(CommandCall{"ensure_extension_window_width", Json::object(),
                               CommandContext{&app, &throwing, &runtime},
                               [this](CommandOutcome outcome) { answers.push_back(text_of(outcome)); }});
  // The exception must stop at the dispatcher and become a reply that holds the command's name and
  // the text of what().
  EXPECT_EQ(answers, std::vector<std::string>{"rejected: Command ensure_extension_window_width failed: boom"});
  // Each call runs afresh: the next one is unaffected.
  EXPECT_EQ(answer_of("ensure_extension_window_width", Json::object()), "true");
}

}  // namespace
}  // namespace tavo::shell
