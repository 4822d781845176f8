/*
 * Follows a start of the application as crash tracking sees it. Initializing scans the crash
 * directory for run markers, treats those whose process is gone as unclean exits, records at most
 * one pending report and then arms a marker for the current process. A valid update restart marker
 * explains run markers older than itself, so those are removed without a report. Most tests plant
 * marker files under ids of ended processes, initialize, and look at which files remain.
 */
#include "crash/crash_tracking.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "crash/crash_draft.hpp"
#include "crash/crash_storage.hpp"
#include "crash/update_restart.hpp"
#include "crash_test_support.hpp"
#include "support/read_files.hpp"

namespace tavo::crash {
namespace {

namespace fs = std::filesystem;
using test::CrashHome;

TEST(RunMarkerPid, ReadsOnlyProcessIdsAboveOne) {
  struct Case {
    std::string name;
    std::optional<int> pid;
  };
  // A plus sign and leading zeros are read as part of the number. The largest accepted id is
  // 2147483647, and one more no longer fits an int. Ids 0 and 1 are refused: to kill, 0 means the
  // caller's own process group, and 1 is the init process, so neither can stand for an earlier
  // run.
  const std::vector<Case> cases = {
      {"desktop-run-42.active", 42},
      {"desktop-run-+42.active", 42},
      {"desktop-run-00042.active", 42},
      {"desktop-run-2147483647.active", 2147483647},
      {"desktop-run-.active", {}},
      {"desktop-run-+.active", {}},
      {"desktop-run--42.active", {}},
      {"desktop-run-0.active", {}},
      {"desktop-run-1.active", {}},
      {"desktop-run-2147483648.active", {}},
      {"desktop-run-99999999999.active", {}},
      {"desktop-run-4 2.active", {}},
      {"desktop-run-42.active.tmp", {}},
      {"pending-crash-report.json", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(run_marker_pid(c.name), c.pid) << c.name;
}

TEST(CrashTracking, ArmsThisRunsMarkerInAFreshDirectory) {
  CrashHome home;
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  EXPECT_EQ(test::mode_of(home.crash_dir()), 0700u);
  const auto marker = home.marker_of(::getpid());
  EXPECT_EQ(test::mode_of(marker), 0600u);
  const auto text = test::read_text(marker);
  // Fatal, because back() on an empty string is undefined.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // The marker holds its start time in milliseconds, so the tolerance is one minute.
  EXPECT_NEAR(std::stod(text), static_cast<double>(epoch_ms_now()), 60'000);
  EXPECT_FALSE(fs::exists(home.pending()));
}

TEST(CrashTracking, ReportsOneUncleanExitForDeadRunsAndLeavesLiveOnes) {
  CrashHome home;
  const pid_t first = test::dead_pid(), second = test::dead_pid();
  test::write_bytes(home.marker_of(first), "1\n");
  // 255 digits and the newline make 256 bytes, the largest size still taken as a marker; a later
  // test shows that 257 is left alone.
  test::write_bytes(home.marker_of(second), std::string(255, '1') + "\n");  // exactly 256 bytes
  test::write_bytes(home.marker_of(::getppid()), "1\n");                    // a live process
  // The name gives no valid id, so the file is neither removed nor reported.
  test::write_bytes(home.crash_dir() / "desktop-run-0.active", "1\n");      // no marker at all
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());

  EXPECT_FALSE(fs::exists(home.marker_of(first)));
  EXPECT_FALSE(fs::exists(home.marker_of(second)));
  EXPECT_TRUE(fs::exists(home.marker_of(::getppid())));
  EXPECT_TRUE(fs::exists(home.crash_dir() / "desktop-run-0.active"));
  auto report = pending_crash_report_at(home.pending());
  ASSERT_TRUE(report.ok() && report->has_value());
  EXPECT_EQ((*report)->kind, "unclean_exit");
  // Built with time 0 and still equal: the fingerprint does not depend on when the exit was
  // noticed, so repeated crashes can be grouped.
  EXPECT_EQ((*report)->fingerprint, unclean_exit_draft(0).fingerprint);
}

// A zombie still answers signal 0, so a check by signal alone would take this run for a live one
// and never report it.
TEST(CrashTracking, ARunThatEndedButWasNotReapedIsStale) {
  CrashHome home;
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  // Not reaped until the end: it stays a zombie that answers signal 0.
  test::write_bytes(home.marker_of(ended), "1\n");
  // The outcome is stored and checked after the child has been reaped, so a failed expectation
  // cannot leave the zombie behind.
  const bool reported = [&] {
    // Waits up to 200 times 10 ms, about two seconds, for the child to become a zombie.
    for (int i = 0; i < 200 && !test::is_zombie(ended); ++i) ::usleep(10'000);
    return initialize_crash_tracking(home.app).ok() && fs::exists(home.pending());
  }();
  ::waitpid(ended, nullptr, 0);
  EXPECT_TRUE(reported);
  EXPECT_FALSE(fs::exists(home.marker_of(ended)));
}

TEST(CrashTracking, AnEarlierRunWithThisIdIsStaleAndAWaitingReportIsKept) {
  CrashHome home;
  ASSERT_TRUE(write_private_crash_json(home.pending(), renderer_failure_draft("E", {}, 5)).ok());
  const auto waiting = test::read_text(home.pending());
  // The id belongs to a live process, this one, but this run has not armed yet, so the marker must
  // come from an earlier process with the same id.
  test::write_bytes(home.marker_of(::getpid()), "1\n");
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  // A report that is already waiting wins over the new unclean exit.
  EXPECT_EQ(test::read_text(home.pending()), waiting);
  EXPECT_NE(test::read_text(home.marker_of(::getpid())), "1\n");  // re-armed by this run
}

TEST(CrashTracking, LeavesMarkersThatAreNotSmallRegularFiles) {
  CrashHome home;
  const pid_t a = test::dead_pid(), b = test::dead_pid(), c = test::dead_pid();
  // Three ended processes whose markers are a directory, a link and a file one byte too long. Each
  // would be stale by its id, so only the kind or size of the entry can keep it in place.
  fs::create_directories(home.marker_of(a));
  test::write_bytes(home.crash_dir() / "target", "1\n");
  fs::create_symlink(home.crash_dir() / "target", home.marker_of(b));
  test::write_bytes(home.marker_of(c), std::string(257, '1'));
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  EXPECT_TRUE(fs::is_directory(home.marker_of(a)));
  EXPECT_TRUE(fs::is_symlink(home.marker_of(b)));
  EXPECT_TRUE(fs::exists(home.marker_of(c)));
  EXPECT_FALSE(fs::exists(home.pending()));
}

TEST(CrashTracking, AnUpdateRestartExplainsOnlyMarkersOlderThanItself) {
  CrashHome home;
  const pid_t replaced = test::dead_pid(), later = test::dead_pid();
  test::write_bytes(home.marker_of(replaced), "1\n");
  // Access and modification time are set to 1000 seconds after the epoch, far older than the
  // restart marker written next.
  const struct utimbuf old_times { 1000, 1000 };
  ::utime(home.marker_of(replaced).c_str(), &old_times);
  ASSERT_TRUE(write_update_restart_marker_at(home.restart_marker()).ok());
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  EXPECT_FALSE(fs::exists(home.marker_of(replaced)));
  EXPECT_FALSE(fs::exists(home.pending())) << "the replaced run is no crash";
  EXPECT_EQ(test::read_text(home.restart_marker()), kUpdateRestartMarkerText) << "not consumed here";

  // A run that crashed after the update restart is reported although the
  // marker was never taken.
  test::write_bytes(home.marker_of(later), "1\n");
  // Dated 100 seconds ahead so that it is newer than the restart marker whatever the resolution of
  // file times.
  const struct utimbuf future { time(nullptr) + 100, time(nullptr) + 100 };
  ::utime(home.marker_of(later).c_str(), &future);
  ::unlink(home.marker_of(::getpid()).c_str());
  // The marker armed by the first call has been unlinked, so the only stale run left to explain a
  // report is the later one.
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  EXPECT_FALSE(fs::exists(home.marker_of(later)));
  EXPECT_TRUE(fs::exists(home.pending()));
}

TEST(CrashTracking, AnInvalidUpdateMarkerCountsAsNone) {
  CrashHome home;
  const pid_t dead = test::dead_pid();
  // The final newline is missing, which makes the marker invalid, so it explains nothing and the
  // dead run is reported.
  test::write_bytes(home.restart_marker(), "start-bundled-sidecar-once");
  test::write_bytes(home.marker_of(dead), "1\n");
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  EXPECT_TRUE(fs::exists(home.pending()));
}

TEST(CrashTracking, ADamagedReportStillLetsThisRunArm) {
  CrashHome home;
  const pid_t dead = test::dead_pid();
  test::write_bytes(home.pending(), "{not json");
  test::write_bytes(home.marker_of(dead), "1\n");
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  // With a damaged report in the way the crash cannot be recorded, so its marker stays for a later
  // start while this run still arms.
  EXPECT_TRUE(fs::exists(home.marker_of(dead))) << "the crash is not lost";
  EXPECT_EQ(test::read_text(home.pending()), "{not json");
  EXPECT_TRUE(fs::exists(home.marker_of(::getpid())));
}

TEST(CrashTracking, ManyEntriesNeverKeepThisRunFromArming) {
  CrashHome home;
  // A hundred unrelated entries share the directory, and this run's stale marker must still be
  // reported and replaced.
  for (int i = 0; i < 100; ++i) test::write_bytes(home.crash_dir() / ("note-" + std::to_string(i)), "x");
  test::write_bytes(home.marker_of(::getpid()), "1\n");
  ASSERT_TRUE(initialize_crash_tracking(home.app).ok());
  EXPECT_NE(test::read_text(home.marker_of(::getpid())), "1\n");
  EXPECT_TRUE(fs::exists(home.pending()));
}

TEST(CrashTracking, StorageThatIsALinkArmsNothing) {
  CrashHome home;
  fs::create_directories(home.data() / "elsewhere");
  fs::create_directory_symlink(home.data() / "elsewhere", home.crash_dir());
  auto tracking = initialize_crash_tracking(home.app);
  ASSERT_FALSE(tracking.ok());
  EXPECT_EQ(tracking.error(), "Tavo crash report storage is not a private directory");
  EXPECT_TRUE(fs::is_empty(home.data() / "elsewhere"));
}

}  // namespace
}  // namespace tavo::crash
