// The pause between two looks for an engine's discovery record, with real
// folders and a real writer thread.
#include "engine/record_watch.hpp"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "engine_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far past any wake-up, so a wait that runs out means the watch slept through.
constexpr std::chrono::milliseconds generous = 5s;
// Long enough for queued events to be read, short enough to keep tests quick.
constexpr std::chrono::milliseconds brief = 200ms;

// The record sits three folders below the temporary directory.
struct Layout {
  fs::path top;
  fs::path middle() const { return top / "home"; }
  fs::path folder() const { return middle() / "runtime"; }
  fs::path record() const { return folder() / "serve-v2.json"; }
};

struct WatchCase {
  const char* name;
  bool folders_exist;  // when the watch is armed
  std::function<void(const Layout&)> write;
};

void write_in_place(const Layout& at) { test::write_file(at.record(), R"({"pid":4242})"); }

void rename_into_place(const Layout& at) {
  test::write_file(at.folder() / "serve-v2.json.tmp", R"({"pid":4242})");
  ASSERT_EQ(::rename((at.folder() / "serve-v2.json.tmp").c_str(), at.record().c_str()), 0);
}

// Spreads the steps so that they land while the wait runs; the outcome must
// not depend on it.
void step() { std::this_thread::sleep_for(20ms); }

void folders_then_record(const Layout& at) {
  test::make_dir(at.middle());
  step();
  test::make_dir(at.folder());
  step();
  write_in_place(at);
}

const WatchCase wake_cases[] = {
    {"RecordWrittenInPlace", true, write_in_place},
    {"RecordRenamedIntoPlace", true, rename_into_place},
    {"MissingFoldersCreatedOneAfterAnotherThenTheRecord", false, folders_then_record},
    {"FolderRenamedIntoPlaceThenTheRecord", false,
     [](const Layout& at) {
       test::make_dir(at.top / "staging" / "runtime");
       step();
       test::make_dir(at.middle());
       ASSERT_EQ(::rename((at.top / "staging" / "runtime").c_str(), at.folder().c_str()), 0);
       step();
       rename_into_place(at);
     }},
    {"RecordFolderReplacedThenTheRecord", true,
     [](const Layout& at) {
       fs::remove_all(at.folder());
       step();
       folders_then_record(at);
     }},
};

class RecordWatchWakes : public ::testing::TestWithParam<WatchCase> {};

TEST_P(RecordWatchWakes, WhenTheRecordAppearsDuringTheWait) {
  test::TempDir dir;
  const Layout at{dir.path()};
  if (GetParam().folders_exist) test::make_dir(at.folder());
  RecordWatch watch(at.record());
  watch.arm();

  std::thread writer([&] {
    step();
    GetParam().write(at);
  });
  const auto started = Clock::now();
  const bool woken = watch.wait(generous);
  const auto waited = Clock::now() - started;
  writer.join();

  EXPECT_TRUE(woken);
  EXPECT_LT(waited, generous / 2);
  EXPECT_TRUE(fs::exists(at.record()));
}

INSTANTIATE_TEST_SUITE_P(Writers, RecordWatchWakes, ::testing::ValuesIn(wake_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordWatchTest, RecordWrittenBetweenArmingAndWaitingEndsTheWaitAtOnce) {
  test::TempDir dir;
  const Layout at{dir.path()};
  RecordWatch watch(at.record());
  watch.arm();
  test::make_dir(at.folder());
  write_in_place(at);

  const auto started = Clock::now();
  EXPECT_TRUE(watch.wait(generous));
  EXPECT_LT(Clock::now() - started, generous / 2);
}

const WatchCase quiet_cases[] = {
    {"LogBesideTheRecord", true, [](const Layout& at) { test::write_file(at.folder() / "engine.log", "line\n"); }},
    {"RecordNameInAnotherFolder", true,
     [](const Layout& at) {
       test::make_dir(at.middle() / "elsewhere");
       test::write_file(at.middle() / "elsewhere" / "serve-v2.json", "{}");
     }},
    {"FolderOffThePathWhileTheRecordFolderIsMissing", false,
     [](const Layout& at) {
       test::make_dir(at.top / "logs");
       test::write_file(at.top / "serve-v2.json", "{}");
     }},
    // Reading or removing the record is not writing it.
    {"RecordRemoved", true, [](const Layout& at) { fs::remove(at.record()); }},
};

class RecordWatchStaysAsleep : public ::testing::TestWithParam<WatchCase> {};

TEST_P(RecordWatchStaysAsleep, ForOtherChanges) {
  test::TempDir dir;
  const Layout at{dir.path()};
  test::make_dir(at.top);
  if (GetParam().folders_exist) {
    test::make_dir(at.folder());
    write_in_place(at);
  }
  RecordWatch watch(at.record());
  watch.arm();
  // Queued before the wait, so the wait has to read and discard them.
  GetParam().write(at);

  const auto started = Clock::now();
  EXPECT_FALSE(watch.wait(brief));
  EXPECT_GE(Clock::now() - started, brief);
}

INSTANTIATE_TEST_SUITE_P(Changes, RecordWatchStaysAsleep, ::testing::ValuesIn(quiet_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record that is already there is for the caller's look to find: the
// watch reports only what changes after it was armed.
TEST(RecordWatchTest, RecordPresentBeforeArmingIsLeftToTheLook) {
  test::TempDir dir;
  const Layout at{dir.path()};
  test::make_dir(at.folder());
  write_in_place(at);
  RecordWatch watch(at.record());
  watch.arm();

  EXPECT_FALSE(watch.wait(brief));
}

TEST(RecordWatchTest, EventsBeforeArmingDoNotCutTheNextWaitShort) {
  test::TempDir dir;
  const Layout at{dir.path()};
  test::make_dir(at.folder());
  RecordWatch watch(at.record());
  watch.arm();
  write_in_place(at);
  // The caller's look comes after this arm and sees the record itself.
  watch.arm();

  EXPECT_FALSE(watch.wait(brief));
}

// A folder we may write into but not read cannot be watched; the wait is
// then the plain pause, however the record changes.
TEST(RecordWatchTest, FolderThatCannotBeWatchedGivesThePlainPause) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir dir;
  const Layout at{dir.path()};
  test::make_dir(at.folder(), 0300);
  RecordWatch watch(at.record());
  watch.arm();
  write_in_place(at);

  const auto started = Clock::now();
  EXPECT_FALSE(watch.wait(brief));
  EXPECT_GE(Clock::now() - started, brief);
  ASSERT_EQ(::chmod(at.folder().c_str(), 0700), 0);
}

}  // namespace
}  // namespace tavo::engine
