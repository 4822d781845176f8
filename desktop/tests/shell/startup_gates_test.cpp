// The identity gates and the endpoint diagnostics switch, run for real as
// child processes of the desktop executable without a display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/update_channel.hpp"
#include "support/child_run.hpp"

namespace tavo::shell {
namespace {

// The whole of standard error must equal this text. In its case the diagnostics switch is given
// too, and standard output must stay empty.
const char* const lab_message =
    "Workspace Lab was not started with its isolated fixture/Home; no fallback startup was performed\n";
// With exit status 101, this text shows that start-up got past the gates and the switch and went
// on to open a display.
const char* const no_display = "the Tavo application could not be built: GTK could not open a display\n";
const char* const smoke = "--tavo-release-updater-endpoint-smoke";

// Without an indent argument dump() gives compact JSON, so the expected output is a single line
// ending in a newline. It follows the configured endpoints and needs no edit here when they
// change.
std::string stable_json() { return nlohmann::json(update_channel::endpoints("stable").value()).dump() + "\n"; }

// The endpoints may be any JSON value, which lets a case put a plain string where the array
// belongs, or a number among the strings.
std::string plugins_with_endpoints(const nlohmann::json& endpoints) {
  return nlohmann::json{{"updater", {{"endpoints", endpoints}, {"pubkey", "k"}}}}.dump();
}

struct GateCase {
  std::string name;
  // Passed to the child whole, first element included. The executable to run is named separately,
  // so a case can put the switch itself in the program name's place.
  std::vector<std::string> argv;
  // Laid over the environment that the test process itself has, not a full replacement for it.
  std::map<std::string, std::string> env;
  int status;
  std::string out;
  std::string err;  // exact, or a required fragment when `err_contains`
  bool err_contains = false;
};

// The cases fix the order of the gates as well as their texts. With both the lab identifier and
// the switch, only the lab refusal appears; with the switch alone, the endpoints are printed
// although there is no display. Refusals by identity end with 0, a contract mismatch with 2,
// unreadable configuration with 101.
std::vector<GateCase> gate_cases() {
  const auto stable = update_channel::endpoints("stable").value();
  const std::string exe = TAVO_DESKTOP_EXE;
  return {
      {"SwitchPrintsStableEndpoints", {exe, smoke}, {}, 0, stable_json(), ""},
      {"SwitchAsProgramName", {smoke}, {}, 0, stable_json(), ""},
      {"SwitchAmongOtherArguments", {exe, "--verbose", smoke, "x"}, {}, 0, stable_json(), ""},
      {"SwitchPrefixIsNotTheSwitch", {exe, std::string(smoke) + "=1"}, {}, 101, "", no_display},
      {"SwitchInOtherCaseIsNotTheSwitch", {exe, "--TAVO-RELEASE-UPDATER-ENDPOINT-SMOKE"}, {}, 101, "", no_display},
      {"LabIsRefusedBeforeAnythingElse",
       {exe, smoke},
       {{"TAVO_TEST_IDENTIFIER", "com.quarnel.tavo.workspace-lab"}},
       0,
       "",
       lab_message},
      {"EndpointsInOtherOrderBreakTheContract",
       {exe, smoke},
       {{"TAVO_TEST_PLUGINS", plugins_with_endpoints({stable[1], stable[0]})}},
       2,
       "",
       "generated updater endpoints do not match the release contract\n"},
      {"ExtraEndpointBreaksTheContract",
       {exe, smoke},
       {{"TAVO_TEST_PLUGINS", plugins_with_endpoints({stable[0], stable[1], "https://example.org/latest.json"})}},
       2,
       "",
       "generated updater endpoints do not match the release contract\n"},
      {"EndpointsAsStringAreUnreadable",
       {exe, smoke},
       {{"TAVO_TEST_PLUGINS", plugins_with_endpoints(stable[0])}},
       101,
       "",
       "release updater endpoint diagnostics require valid generated configuration: updater endpoints must be an "
       "array\n"},
      {"EndpointNumberIsUnreadable",
       {exe, smoke},
       {{"TAVO_TEST_PLUGINS", plugins_with_endpoints({stable[0], 7})}},
       101,
       "",
       "updater endpoints must be strings",
       true},
      {"SwitchWithoutUpdaterBlock",
       {exe, smoke},
       {{"TAVO_TEST_PLUGINS", "{}"}},
       101,
       "",
       "updater plugin configuration is required",
       true},
      {"NoUpdaterBlockStartsNormally", {exe}, {{"TAVO_TEST_PLUGINS", "{}"}}, 101, "", no_display},
      {"CandidateWithoutRootIsRefused",
       {exe},
       {{"TAVO_TEST_IDENTIFIER", "com.quarnel.tavo.redesign-candidate"}},
       0,
       "",
       "Redesign candidate requires its explicit private Workspace root; candidate was not started\n"},
  };
}

class StartupGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(StartupGateTest, EndsAsExpected) {
#ifndef TAVO_TEST_BUILD
  // The skip macro returns from the test, so no child is started in such a build.
  GTEST_SKIP() << "needs the overrides of a test build";
#endif
  const auto& c = GetParam();
  // The display variables are removed so that a run on a desktop machine fails to open a display
  // just as a headless one does. The workspace root is removed because the candidate case depends
  // on its absence.
  auto result =
      test::run_child(TAVO_DESKTOP_EXE, c.argv, c.env, {"DISPLAY", "WAYLAND_DISPLAY", "TAVO_DESKTOP_WORKSPACE_ROOT"});
  EXPECT_EQ(result.status, c.status) << result.err;
  EXPECT_EQ(result.out, c.out);
  if (c.err_contains) {
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.err, c.err);
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Gates, StartupGateTest, ::testing::ValuesIn(gate_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavo::shell
