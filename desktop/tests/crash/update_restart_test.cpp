/*
 * Covers the small marker file that tells the next start it follows an update, and the commands
 * that write it, take it and restart. Restarting after an update writes the marker, retires the
 * current run's crash marker and then asks the application to restart, in that order, so a failure
 * on the way stops the restart. Reading keeps three answers apart: absent, pending and invalid.
 * Taking a valid marker removes it, so it counts once.
 */
#include "crash/update_restart.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "crash/crash_storage.hpp"
#include "crash_test_support.hpp"
#include "support/read_files.hpp"

namespace tavo::crash {
namespace {

namespace fs = std::filesystem;
using test::CrashHome;

// A command without a result answers JSON null, which shows up here as the text null.
std::string text_of(const CommandOutcome& outcome) {
  return outcome ? outcome->dump() : "rejected: " + outcome.error();
}

TEST(UpdateRestartMarker, OnlyTheExactBytesArePending) {
  CrashHome home;
  const auto path = home.restart_marker();
  // A missing file is a plain false, not an error; the invalid contents below are errors.
  EXPECT_EQ(update_restart_marker_pending_at(path).value(), false);
  struct Case {
    std::string bytes;
    bool pending;
  };
  // The accepted text is 26 characters and one newline, compared byte for byte, so a missing,
  // doubled or CRLF line end is invalid.
  const std::vector<Case> cases = {
      {"start-bundled-sidecar-once\n", true},
      {"start-bundled-sidecar-once", false},
      {"start-bundled-sidecar-once\n\n", false},
      {"start-bundled-sidecar-once\r\n", false},
      {std::string(129, 'x'), false},
  };
  for (const auto& c : cases) {
    test::write_bytes(path, c.bytes);
    auto pending = update_restart_marker_pending_at(path);
    if (c.pending) {
      EXPECT_TRUE(pending.ok() && *pending) << c.bytes;
    } else {
      ASSERT_FALSE(pending.ok()) << c.bytes;
      EXPECT_EQ(pending.error(), "update restart marker is invalid");
    }
  }
  fs::remove(path);
  fs::create_directory(path);
  // A directory gets the same message as wrong contents.
  EXPECT_EQ(update_restart_marker_pending_at(path).error(), "update restart marker is invalid");
}

TEST(UpdateRestartMarker, TakingIt) {
  CrashHome home;
  const CommandContext context{&home.app};
  EXPECT_EQ(text_of(take_update_restart_marker_command(context, nullptr)), "false");
  test::write_bytes(home.restart_marker(), std::string(kUpdateRestartMarkerText));
  EXPECT_EQ(text_of(take_update_restart_marker_command(context, nullptr)), "true");
  // The second take finds nothing, because the first one removed the file.
  EXPECT_EQ(text_of(take_update_restart_marker_command(context, nullptr)), "false");
  test::write_bytes(home.restart_marker(), "other");
  EXPECT_EQ(text_of(take_update_restart_marker_command(context, nullptr)),
            "rejected: update restart marker is invalid");
  // An invalid marker is reported and left where it is.
  EXPECT_TRUE(fs::exists(home.restart_marker()));
}

TEST(RestartAfterUpdate, WritesTheMarkerRetiresThisRunAndRestarts) {
  CrashHome home;
  const CommandContext context{&home.app};
  test::write_bytes(home.marker_of(::getpid()), "1\n");
  // Writing replaces whatever regular file is there, even one that reading would refuse.
  test::write_bytes(home.restart_marker(), "an older, invalid marker");
  // The mask is pinned so that the mode is predictable: 0666 without 022 gives the 0644 checked
  // below. It is process-wide, so it is put back before any expectation runs.
  const mode_t mask = ::umask(022);
  const auto answer = text_of(restart_after_update_command(context, nullptr));
  ::umask(mask);
  EXPECT_EQ(answer, "null");
  EXPECT_EQ(home.app.restarts, 1);
  EXPECT_EQ(test::read_text(home.restart_marker()), "start-bundled-sidecar-once\n");
  EXPECT_EQ(test::mode_of(home.restart_marker()), 0644u);
  EXPECT_FALSE(fs::exists(home.marker_of(::getpid())));
}

TEST(RestartAfterUpdate, FailuresLeaveNoMarkerAndDoNotRestart) {
  CrashHome home;
  const CommandContext context{&home.app};
  // A directory blocks the first step, the writing of the marker.
  fs::create_directories(home.restart_marker());
  EXPECT_EQ(text_of(restart_after_update_command(context, nullptr)),
            "rejected: update restart marker is not a regular file");
  fs::remove(home.restart_marker());

  // This run's marker cannot be retired: the new marker is rolled back.
  fs::create_directories(home.marker_of(::getpid()));
  EXPECT_EQ(text_of(restart_after_update_command(context, nullptr)),
            "rejected: crash run marker is not a regular file");
  // A marker left here would make the next ordinary start look like one that follows an update.
  EXPECT_FALSE(fs::exists(home.restart_marker()));
  fs::remove(home.marker_of(::getpid()));

  home.app.restart_failure = "restart: no executable";
  EXPECT_EQ(text_of(restart_after_update_command(context, nullptr)), "rejected: restart: no executable");
  // The fake counts the failed attempt too, so 1 means that the two earlier failures never got as
  // far as restarting.
  EXPECT_EQ(home.app.restarts, 1);
}

TEST(RestartAfterUpdate, AMarkerWrittenHalfWayIsRemoved) {
  CrashHome home;
  fs::create_directories(home.data());
  // Files may grow to 10 bytes only: the write stops part way.
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Crossing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with EFBIG, the source of the File too large text.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Ten of the 27 bytes fit. Only the soft limit is lowered, so it can be raised again afterwards.
  small.rlim_cur = 10;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // Kept in a variable and checked once limit and handler are restored, since a test report
  // written to a file would be cut short as well.
  const auto written = write_update_restart_marker_at(home.restart_marker());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "persist update restart marker: File too large");
  EXPECT_FALSE(fs::exists(home.restart_marker()));
}

// Unlike the restart after an update, this command writes no marker of its own, so one that is
// already there stays byte for byte the same.
TEST(DesktopRestartForUpdate, RetiresThisRunAndLeavesTheUpdateMarkerAlone) {
  CrashHome home;
  const CommandContext context{&home.app};
  test::write_bytes(home.marker_of(::getpid()), "1\n");
  test::write_bytes(home.restart_marker(), std::string(kUpdateRestartMarkerText));
  EXPECT_EQ(text_of(desktop_restart_for_update_command(context, nullptr)), "null");
  EXPECT_EQ(home.app.restarts, 1);
  EXPECT_FALSE(fs::exists(home.marker_of(::getpid())));
  EXPECT_EQ(test::read_text(home.restart_marker()), kUpdateRestartMarkerText);
}

}  // namespace
}  // namespace tavo::crash
