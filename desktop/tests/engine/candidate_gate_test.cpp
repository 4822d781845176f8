// The redesign-candidate start-up gate, run for real as a child process of
// the test build with the candidate identifier and no display.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine_fixtures.hpp"
#include "support/child_run.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;

// Runs the desktop executable once per case and judges the gate by exit status, stderr and stdout.
// A case starts from a directory layout and environment that pass, and its callback then spoils
// them on disk or in the variables before the child starts. A refusal exits with status 0 and
// prints its message plus a fixed suffix. A pass goes on to GTK, which has no display, so status
// 101 with the display error is the sign of success. A last test leaves the identifier override
// out and expects that same ending.
const char* const not_started = "; candidate was not started\n";
// Doubles as proof that the gate let the process through, because only a run that got past it
// reaches the display.
const char* const passed_gate = "the Tavo application could not be built: GTK could not open a display\n";
// Shared by the three cases where home and root are both usable directories but stand in the wrong
// relation to each other or to TMPDIR. One of them adds a trailing slash to the root's path, so a
// plain text comparison of the two would not be enough.
const char* const own_home = "Redesign candidate must use its own temporary Workspace Home";

// tmp/c/root and tmp/c/home side by side, a fixture at tmp/fixture, and
// TMPDIR naming tmp: the layout that passes.
struct CandidateLayout {
  // `make_dir` and `write_file` default to modes 0700 and 0600, so a case about open permissions
  // has to loosen them itself.
  explicit CandidateLayout(const fs::path& tmp) : tmp(tmp) {
    test::make_dir(root());
    test::make_dir(home());
    test::make_dir(fixture() / ".tavo");
    test::make_dir(fixture());
    test::write_file(fixture() / ".tavo" / "local-inheritance-fixture-v1.json",
                     R"({"schemaVersion":1,"kind":"synthetic-source"})");
  }
  fs::path root() const { return tmp / "c" / "root"; }
  fs::path home() const { return tmp / "c" / "home"; }
  fs::path fixture() const { return tmp / "fixture"; }
  // Answers a new map on each call, so a case can edit its copy freely. The paths are computed
  // from `tmp` and are not checked against the disk.
  Env env() const {
    return {{"TAVO_TEST_IDENTIFIER", "com.quarnel.tavo.redesign-candidate"},
            {"TAVO_DESKTOP_WORKSPACE_ROOT", root().string()},
            {"HOME", home().string()},
            {"TMPDIR", tmp.string()},
            {"TAVO_DESKTOP_LEGACY_SOURCE_HOME", fixture().string()}};
  }
  // Expected to be canonical already. A symlink anywhere in it would make the root non-canonical
  // and bring up the LinkedRoot message in other cases.
  fs::path tmp;
};

struct GateCase {
  // Becomes the test's suffix in GoogleTest, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  // Adjusts the passing layout and its environment; `unset` lists variables to remove.
  std::function<void(const CandidateLayout&, Env&, std::vector<std::string>& unset)> change;
  std::string message;  // empty: the gate passes
};

// The expected text also fixes which check speaks first when a layout breaks more than one rule.
std::vector<GateCase> gate_cases() {
  return {
      {"PassingLayout", [](const CandidateLayout&, Env&, std::vector<std::string>&) {}, ""},
      {"EmptyRootCountsAsPresent",
       [](const CandidateLayout&, Env& e, std::vector<std::string>&) { e["TAVO_DESKTOP_WORKSPACE_ROOT"] = ""; },
       "Workspace Dev directory unavailable"},
      {"OpenRootBeforeTheTemporaryDirectory",
       [](const CandidateLayout& l, Env& e, std::vector<std::string>&) {
         ::chmod(l.root().c_str(), 0755);
         // Adds a second fault to the 0755 root. The mode message must still win, which shows that
         // the root is checked before TMPDIR is resolved.
         e["TMPDIR"] = (l.tmp / "missing").string();
       },
       "Workspace Dev directories must be owned by this user with mode 0700"},
      {"LinkedRoot",
       [](const CandidateLayout& l, Env& e, std::vector<std::string>&) {
         // The link sits beside the real root in the same parent and leads to a directory with the
         // right mode, so being a link is the only fault.
         fs::create_directory_symlink(l.root(), l.tmp / "c" / "link");
         e["TAVO_DESKTOP_WORKSPACE_ROOT"] = (l.tmp / "c" / "link").string();
       },
       "Workspace Dev requires canonical non-symlink directories"},
      {"MissingTemporaryDirectory",
       [](const CandidateLayout& l, Env& e, std::vector<std::string>&) { e["TMPDIR"] = (l.tmp / "missing").string(); },
       "Cannot verify candidate temporary root"},
      {"NoHome",
       [](const CandidateLayout&, Env& e, std::vector<std::string>& unset) {
         // Erasing the entry stops the layout from setting HOME, and listing it in `unset` removes
         // a value the child would otherwise inherit. USERPROFILE goes too, as the message covers
         // both being absent.
         e.erase("HOME");
         unset.insert(unset.end(), {"HOME", "USERPROFILE"});
       },
       "no user home directory (HOME and USERPROFILE are unset)"},
      {"OpenHome", [](const CandidateLayout& l, Env&, std::vector<std::string>&) { ::chmod(l.home().c_str(), 0755); },
       "Workspace Dev directories must be owned by this user with mode 0700"},
      {"HomeInAnotherParent",
       [](const CandidateLayout& l, Env& e, std::vector<std::string>&) {
         // The new home has mode 0700 and lies under TMPDIR like the old one. Only its parent
         // differs, tmp/d against the root's tmp/c.
         test::make_dir(l.tmp / "d" / "home");
         test::make_dir(l.tmp / "d");
         e["HOME"] = (l.tmp / "d" / "home").string();
       },
       own_home},
      {"RootIsTheHome",
       [](const CandidateLayout& l, Env& e, std::vector<std::string>&) { e["HOME"] = l.root().string() + "/"; },
       own_home},
      {"OutsideTheTemporaryDirectory",
       [](const CandidateLayout& l, Env& e, std::vector<std::string>&) { e["TMPDIR"] = l.fixture().string(); },
       own_home},
      {"NoLegacySource",
       [](const CandidateLayout&, Env& e, std::vector<std::string>& unset) {
         // As with HOME, both steps are needed, or a value from the developer's own shell could
         // reach the child.
         e.erase("TAVO_DESKTOP_LEGACY_SOURCE_HOME");
         unset.push_back("TAVO_DESKTOP_LEGACY_SOURCE_HOME");
       },
       "Isolated candidate requires an explicit legacy fixture source"},
      {"LegacySourceWithoutMarker",
       [](const CandidateLayout& l, Env&, std::vector<std::string>&) {
         // Only the marker goes and `.tavo` stays. The layout never writes a discovery file, yet
         // it passes with the marker, so the marker is what spares a source from the lookup that
         // fails here.
         fs::remove(l.fixture() / ".tavo" / "local-inheritance-fixture-v1.json");
       },
       "inspect serve discovery: No such file or directory"},
  };
}

class CandidateGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(CandidateGateTest, EndsWithTheGatesMessage) {
#ifndef TAVO_TEST_BUILD
  GTEST_SKIP() << "needs the identifier override of a test build";
#endif
  test::TempDir dir;
  // Resolves links in the temporary path itself, so that the canonical check only meets the link a
  // case creates.
  const fs::path tmp = fs::canonical(dir.path());
  CandidateLayout layout(tmp);
  Env env = layout.env();
  // Removed in every case, so that a pass ends in the same GTK error on a desktop session as on a
  // headless machine.
  std::vector<std::string> unset = {"DISPLAY", "WAYLAND_DISPLAY"};
  // Must come after the layout exists and before the child starts, since cases change modes, links
  // and files as well as variables.
  GetParam().change(layout, env, unset);
  auto result = test::run_child(TAVO_DESKTOP_EXE, {TAVO_DESKTOP_EXE}, env, unset);
  if (GetParam().message.empty()) {
    EXPECT_EQ(result.status, 101);
    EXPECT_EQ(result.err, passed_gate);
  } else {
    // The status is that of a normal exit, so the text on stderr is what tells a refusal apart.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, GetParam().message + not_started);
  }
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, CandidateGateTest, ::testing::ValuesIn(gate_cases()),
                         [](const auto& info) { return info.param.name; });

// The root named here does not exist and would be refused by the gate. Reaching the display error
// therefore shows that the gate was skipped when no override is set.
TEST(CandidateGateTest, ConfiguredIdentityNeverRunsTheGate) {
  auto result = test::run_child(TAVO_DESKTOP_EXE, {TAVO_DESKTOP_EXE}, {{"TAVO_DESKTOP_WORKSPACE_ROOT", "/nonexistent"}},
                                {"DISPLAY", "WAYLAND_DISPLAY", "TAVO_TEST_IDENTIFIER"});
  EXPECT_EQ(result.status, 101);
  EXPECT_EQ(result.err, passed_gate);
}

}  // namespace
}  // namespace tavo::engine
