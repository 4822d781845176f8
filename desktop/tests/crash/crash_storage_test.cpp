/*
 * Checks that crash files are kept in a private directory and that nothing is touched through a
 * link put in its place. Path lookups create or repair the directory before they answer, and run
 * markers are retired only when they are regular files. The last test runs the whole cycle of
 * arming, writing, discarding and clearing while the directory is being swapped for a link, then
 * inspects the link's target.
 */
#include "crash/crash_storage.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "crash/crash_draft.hpp"
#include "crash/crash_tracking.hpp"
#include "crash/pending_report.hpp"
#include "crash_test_support.hpp"
#include "support/directory_swapper.hpp"
#include "support/read_files.hpp"

namespace tavo::crash {
namespace {

namespace fs = std::filesystem;
using test::CrashHome;

TEST(CrashStorage, CreatesTheDirectoryWithParentsAndKeepsItPrivate) {
  CrashHome home;
  auto dir = crash_report_directory(home.app);
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(dir.value(), home.crash_dir());
  EXPECT_EQ(test::mode_of(home.crash_dir()), 0700u);

  // Loosened on purpose: the next lookup finds an existing directory and must still bring it back
  // to 0700.
  fs::permissions(home.crash_dir(), fs::perms(0755));
  auto marker = crash_run_marker(home.app);
  ASSERT_TRUE(marker.ok());
  EXPECT_EQ(marker.value(), home.marker_of(::getpid()));
  EXPECT_EQ(test::mode_of(home.crash_dir()), 0700u);
  // The lookup only names the marker and prepares its directory; creating the file is a separate
  // step.
  EXPECT_FALSE(fs::exists(marker.value()));
}

TEST(CrashStorage, RefusesALinkOrFileInPlaceOfTheDirectory) {
  CrashHome home;
  fs::create_directories(home.data() / "elsewhere");
  fs::create_directory_symlink(home.data() / "elsewhere", home.crash_dir());
  auto dir = crash_report_directory(home.app);
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(dir.error(), "Tavo crash report storage is not a private directory");
  // The refusal has to come before anything is written through the link.
  EXPECT_TRUE(fs::is_empty(home.data() / "elsewhere"));
}

TEST(CrashStorage, ResolverFailureIsNamed) {
  // Makes the first step fail, to show that the resolver's own message is kept behind a prefix
  // naming the operation.
  struct NoData : FakeApp {
    Result<fs::path> app_data_dir() const override { return fail("no data home"); }
  } app;
  auto dir = crash_report_directory(app);
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(dir.error(), "resolve crash report storage: no data home");
}

TEST(CrashStorage, RetiringAMarker) {
  CrashHome home;
  fs::create_directories(home.crash_dir());
  const auto marker = home.marker_of(::getpid());

  // A missing marker counts as retired, so retiring twice does no harm.
  EXPECT_TRUE(retire_crash_run_marker_at(marker).ok()) << "nothing there is fine";
  test::write_bytes(marker, "1\n");
  EXPECT_TRUE(retire_crash_run_marker_at(marker).ok());
  EXPECT_FALSE(fs::exists(marker));

  fs::create_directory(marker);
  auto refused = retire_crash_run_marker_at(marker);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "crash run marker is not a regular file");
  EXPECT_TRUE(fs::is_directory(marker));
  // Tracking cleanup has no result to check, so the directory still being there is the evidence
  // that it met the refusal and went on.
  clear_crash_tracking(home.app);  // silent, and leaves the directory
  EXPECT_TRUE(fs::is_directory(marker));
}

TEST(CrashStorage, TheDirectorySwappedForALinkMidwayChangesNothingOutsideIt) {
  CrashHome home;
  fs::create_directories(home.crash_dir());
  const auto outside = home.data() / "outside";
  fs::create_directory(outside);
  fs::permissions(outside, fs::perms(0755));
  const auto draft = unclean_exit_draft(1);
  {
    // The inner block ends the swapper's life before the checks below look at either directory.
    test::DirectorySwapper swapper(home.crash_dir(), outside);
    // Every kind of step: the mode change, the marker, the report staged and
    // renamed, and the removals.
    for (int i = 0; i < 300; ++i) {
      (void)initialize_crash_tracking(home.app);
      (void)write_private_crash_json(home.pending(), draft);
      // Results are dropped throughout the loop because a swap may make any step fail. What counts
      // is that no step, failed or not, reaches the outside directory.
      if (auto dir = open_crash_report_directory(home.app)) (void)discard_pending_crash_report_in(*dir);
      clear_crash_tracking(home.app);
    }
    // Without a single swap the checks below would pass while proving nothing.
    EXPECT_GT(swapper.swaps(), 0);
  }
  EXPECT_TRUE(fs::is_empty(outside));
  // The mode was set to 0755 beforehand, so a permission change that followed the link would show
  // up as 0700.
  EXPECT_EQ(test::mode_of(outside), 0755u);
  for (const auto& entry : fs::directory_iterator(home.crash_dir())) {
    // Finding the prefix at position 0 means a staged report was left behind, so a result of 0 is
    // the failure here.
    EXPECT_NE(entry.path().filename().string().rfind(".crash-report-", 0), 0u) << entry.path();
  }
}

}  // namespace
}  // namespace tavo::crash
