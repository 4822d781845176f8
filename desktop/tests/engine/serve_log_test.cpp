// The older engine's log: opened safely at each start, and its tail read
// back for the front end.
#include "engine/serve_log.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/unique_fd.hpp"
#include "engine_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own data directory, made by make_dir with its default mode, with no log in
// it yet.
class ServeLog : public ::testing::Test {
 protected:
  void SetUp() override { test::make_dir(data()); }
  fs::path data() const { return dir_.path() / ".tavo"; }
  fs::path log() const { return data() / "serve.log"; }

  test::TempDir dir_;
};

// Both ends are included and every line gets `end`. Expected tails therefore stop one line early
// and add the last line bare.
std::string numbered_lines(int from, int to, const std::string& end) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// With 50 lines the tail is 11 to 50, exactly 40. Line ends come back as "\n", a lone "\r" stays
// in its line, and one invalid UTF-8 byte empties the whole tail, valid lines included.
TEST_F(ServeLog, TailIsTheLast40LinesWithoutLineEnds) {
  const struct {
    std::string text;
    std::string tail;
  } cases[] = {
      {"", ""},
      {"\n", ""},
      {"a\nb\nc\n", "a\nb\nc"},
      {"a\nb\nc", "a\nb\nc"},
      {"a\r\nb\r\n", "a\nb"},
      {"a\n\nb\n", "a\n\nb"},
      {"a\rb\n", "a\rb"},
      {numbered_lines(1, 50, "\n"), numbered_lines(11, 49, "\n") + "line 50"},
      {numbered_lines(1, 50, "\r\n"), numbered_lines(11, 49, "\n") + "line 50"},
      {"caf\xc3\xa9\n", "caf\xc3\xa9"},
      {"ok\nbad \xff\n", ""},
  };
  for (const auto& c : cases) {
    test::write_file(log(), c.text);
    EXPECT_EQ(serve_log_tail(log()), c.tail) << c.text;
  }
}

TEST_F(ServeLog, AHugeLogShowsItsLastWholeLines) {
  // One line of 3 MiB precedes 45 short ones. The last 40 are 6 to 45, so nothing of the long line
  // may show.
  std::string text(3 << 20, 'x');
  text += "\n" + numbered_lines(1, 45, "\n");
  test::write_file(log(), text);
  EXPECT_EQ(serve_log_tail(log()), numbered_lines(6, 44, "\n") + "line 45");
}

TEST_F(ServeLog, NothingIsShownFromAPlaceThatIsNotTheLog) {
  EXPECT_EQ(serve_log_tail(log()), "");
  test::write_file(dir_.path() / "elsewhere", "secret\n");
  fs::create_symlink(dir_.path() / "elsewhere", log());
  EXPECT_EQ(serve_log_tail(log()), "");
  fs::remove(log());
  // No writer ever opens this FIFO, so a plain blocking open for reading would hang here.
  ASSERT_EQ(::mkfifo(log().c_str(), 0600), 0);
  EXPECT_EQ(serve_log_tail(log()), "");
  fs::remove(log());
  // The log itself is now an ordinary file, which leaves the directory's 0755 as the reason for
  // the empty tail.
  test::write_file(log(), "visible\n");
  ::chmod(data().c_str(), 0755);
  EXPECT_EQ(serve_log_tail(log()), "");
}

TEST_F(ServeLog, OpeningCreatesOrTruncatesAPrivateFile) {
  ::umask(022);
  {
    auto fd = open_serve_log(log());
    ASSERT_TRUE(fd) << fd.error();
    // The call hands over an open descriptor that the caller must close; here the wrapper does so
    // at the end of the block.
    const UniqueFd owned(*fd);
    EXPECT_EQ(::fcntl(owned.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ASSERT_EQ(::write(owned.get(), "x", 1), 1);
  }
  EXPECT_EQ(test::mode_of(log()), 0600u);
  // An older log with text and a wider mode must come out empty and 0600.
  test::write_file(log(), "from an older run\n", 0644);
  {
    auto fd = open_serve_log(log());
    ASSERT_TRUE(fd) << fd.error();
    ::close(*fd);
  }
  EXPECT_EQ(test::read_text(log()), "");
  EXPECT_EQ(test::mode_of(log()), 0600u);
}

TEST_F(ServeLog, OpeningRefusesALinkOrAnUnsafeDirectory) {
  test::write_file(dir_.path() / "victim", "keep\n", 0644);
  fs::create_symlink(dir_.path() / "victim", log());
  auto through_link = open_serve_log(log());
  ASSERT_FALSE(through_link);
  EXPECT_EQ(through_link.error(), "open serve log: Too many levels of symbolic links");
  EXPECT_EQ(test::read_text(dir_.path() / "victim"), "keep\n");
  fs::remove(log());

  ::chmod(data().c_str(), 0770);
  auto shared = open_serve_log(log());
  ASSERT_FALSE(shared);
  EXPECT_EQ(shared.error(), "Tavo data directory must be owned by this user and not writable by other users");
  // The refusal has to come before anything is created.
  EXPECT_FALSE(fs::exists(log()));
  ::chmod(data().c_str(), 0700);

  // The mode is 0700 again, so the link is the only thing left to refuse.
  fs::rename(data(), dir_.path() / "real");
  fs::create_directory_symlink(dir_.path() / "real", data());
  auto linked_dir = open_serve_log(log());
  ASSERT_FALSE(linked_dir);
  EXPECT_EQ(linked_dir.error(), "Tavo data directory must be a real directory, not a link");
  EXPECT_FALSE(fs::exists(dir_.path() / "real" / "serve.log"));
}

// None of these modes lets group or others write, unlike the 0770 refused above, so the directory
// is narrowed to 0700 and the log opens.
TEST_F(ServeLog, AWiderDataDirectoryOfThisUserIsTightened) {
  for (const mode_t wider : {0755, 0750, 0711}) {
    ::chmod(data().c_str(), wider);
    auto fd = open_serve_log(log());
    ASSERT_TRUE(fd) << fd.error();
    ::close(*fd);
    EXPECT_EQ(test::mode_of(data()), 0700u) << std::oct << wider;
  }
}

// Truncating the shared file would wipe the other name's contents too, so the log must become a
// new file.
TEST_F(ServeLog, AHardLinkedLogIsReplacedAndTheOtherFileKeptAsItWas) {
  const auto other = dir_.path() / "other";
  test::write_file(other, "someone's notes\n", 0644);
  ASSERT_EQ(::link(other.c_str(), log().c_str()), 0);
  auto fd = open_serve_log(log());
  ASSERT_TRUE(fd) << fd.error();
  ASSERT_EQ(::write(*fd, "engine output\n", 14), 14);
  ::close(*fd);

  EXPECT_EQ(test::read_text(other), "someone's notes\n");
  EXPECT_EQ(test::mode_of(other), 0644u);
  EXPECT_EQ(test::read_text(log()), "engine output\n");
  EXPECT_EQ(test::mode_of(log()), 0600u);
  struct stat st {};
  ASSERT_EQ(::stat(other.c_str(), &st), 0);
  // A count of 1 on both names shows that they no longer share a file.
  EXPECT_EQ(st.st_nlink, 1u);
  ASSERT_EQ(::stat(log().c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

}  // namespace
}  // namespace tavo::engine
