#include "crash/crash_storage.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "crash_test_support.hpp"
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

  fs::permissions(home.crash_dir(), fs::perms(0755));
  auto marker = crash_run_marker(home.app);
  ASSERT_TRUE(marker.ok());
  EXPECT_EQ(marker.value(), home.marker_of(::getpid()));
  EXPECT_EQ(test::mode_of(home.crash_dir()), 0700u);
  EXPECT_FALSE(fs::exists(marker.value()));
}

TEST(CrashStorage, RefusesALinkOrFileInPlaceOfTheDirectory) {
  CrashHome home;
  fs::create_directories(home.data() / "elsewhere");
  fs::create_directory_symlink(home.data() / "elsewhere", home.crash_dir());
  auto dir = crash_report_directory(home.app);
  ASSERT_FALSE(dir.ok());
  EXPECT_EQ(dir.error(), "Tavo crash report storage is not a private directory");
  EXPECT_TRUE(fs::is_empty(home.data() / "elsewhere"));
}

TEST(CrashStorage, ResolverFailureIsNamed) {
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

  EXPECT_TRUE(retire_crash_run_marker_at(marker).ok()) << "nothing there is fine";
  test::write_bytes(marker, "1\n");
  EXPECT_TRUE(retire_crash_run_marker_at(marker).ok());
  EXPECT_FALSE(fs::exists(marker));

  fs::create_directory(marker);
  auto refused = retire_crash_run_marker_at(marker);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "crash run marker is not a regular file");
  EXPECT_TRUE(fs::is_directory(marker));
  clear_crash_tracking(home.app);  // silent, and leaves the directory
  EXPECT_TRUE(fs::is_directory(marker));
}

}  // namespace
}  // namespace tavo::crash
