/*
 * Checks the file helpers against real files in a temporary directory: the type and size test, the
 * comparison, the digest, the move into place and the block reader. In the first three a missing
 * file is an ordinary answer, while a link, directory, bad size or failed system call is an error
 * that names the file's role. The expected messages are exact, system error text included.
 */
#include "common/managed_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/read_files.hpp"
#include "support/temp_dir.hpp"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The stream closes when the function returns, so the bytes are in the file before the next call
// looks at it.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Growing an empty file leaves a hole where the file system supports it, so a file at the size
// limit needs hardly any disk space.
void make_sparse(const fs::path& path, std::uintmax_t size) {
  write_file(path, "");
  fs::resize_file(path, size);
}

TEST(BoundedRegularFile, RefusesLinksDirectoriesAndBadSizes) {
  TempDir tmp;
  const auto dir = tmp.path();
  write_file(dir / "target", "x");
  fs::create_symlink(dir / "target", dir / "link");
  fs::create_directory(dir / "folder");
  write_file(dir / "empty", "");
  // One byte over the limit is refused and exactly the limit is accepted, so the bound is
  // inclusive.
  make_sparse(dir / "too-large", kManagedFileMaxBytes + 1);
  make_sparse(dir / "largest", kManagedFileMaxBytes);

  struct Case {
    std::string name;
    std::string expected_error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"link", "tool must be a regular file, not a link"},
      {"folder", "tool must be a regular file, not a link"},
      {"empty", "tool has an invalid size"},
      {"too-large", "tool has an invalid size"},
      {"largest", ""},
      {"target", ""},
  };
  for (const auto& c : cases) {
    // The link points to a valid file and is still refused, so the check has to look at the link
    // itself instead of following it.
    const auto result = bounded_regular_file(dir / c.name, "tool");
    if (c.expected_error.empty()) {
      ASSERT_TRUE(result.ok()) << c.name << ": " << result.error();
      // There are two layers: the Result says that the check worked, the optional that a file was
      // there.
      ASSERT_TRUE(result->has_value()) << c.name;
      EXPECT_EQ(static_cast<std::uintmax_t>((*result)->st_size), fs::file_size(dir / c.name)) << c.name;
    } else {
      ASSERT_FALSE(result.ok()) << c.name;
      EXPECT_EQ(result.error(), c.expected_error) << c.name;
    }
  }
}

TEST(BoundedRegularFile, MissingIsAbsentButOtherFailuresAreLabelled) {
  TempDir tmp;
  const auto missing = bounded_regular_file(tmp.path() / "missing", "tool");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());

  // A path through a regular file fails with ENOTDIR, not "missing".
  write_file(tmp.path() / "file", "x");
  const auto through_file = bounded_regular_file(tmp.path() / "file" / "child", "tool");
  ASSERT_FALSE(through_file.ok());
  EXPECT_EQ(through_file.error(), "inspect tool: Not a directory");
}

TEST(FilesAreIdentical, ComparesContentBlockByBlock) {
  TempDir tmp;
  const auto dir = tmp.path();
  // One block is 65,536 bytes, so "longer" runs three bytes into a second one. The file whose last
  // byte differs has the same size and first block, and only reading on to offset 65,538 finds the
  // Z.
  const std::string block(65'536, 'a');
  std::string last_differs = block + "xyz";
  write_file(dir / "one-block", block);
  write_file(dir / "one-block-copy", block);
  write_file(dir / "longer", block + "xyz");
  last_differs.back() = 'Z';
  write_file(dir / "last-byte-differs", last_differs);
  write_file(dir / "short", "abc");

  struct Case {
    std::string first, second;
    bool identical;
  };
  // A missing file on either side means "not identical" and is no error.
  const std::vector<Case> cases = {
      {"one-block", "one-block-copy", true}, {"longer", "last-byte-differs", false}, {"one-block", "longer", false},
      {"one-block", "missing", false},       {"missing", "one-block", false},        {"short", "short", true},
  };
  for (const auto& c : cases) {
    const auto result = files_are_identical(dir / c.first, dir / c.second);
    ASSERT_TRUE(result.ok()) << c.first << " vs " << c.second << ": " << result.error();
    EXPECT_EQ(*result, c.identical) << c.first << " vs " << c.second;
  }
}

// The first argument is reported as the bundled CLI and the second as the installed one, so
// swapping them would blame the wrong file.
TEST(FilesAreIdentical, NamesEachSideByItsFixedLabel) {
  TempDir tmp;
  const auto dir = tmp.path();
  write_file(dir / "tool", "bytes");
  write_file(dir / "empty", "");
  fs::create_directory(dir / "folder");

  const auto bundled_bad = files_are_identical(dir / "empty", dir / "tool");
  ASSERT_FALSE(bundled_bad.ok());
  EXPECT_EQ(bundled_bad.error(), "bundled Tavo CLI has an invalid size");

  const auto installed_bad = files_are_identical(dir / "tool", dir / "folder");
  ASSERT_FALSE(installed_bad.ok());
  EXPECT_EQ(installed_bad.error(), "installed command-line Tavo must be a regular file, not a link");

  if (::geteuid() != 0) {  // root opens anything
    write_file(dir / "locked", "bytes");
    // Without permission bits the file can still be inspected but not opened, so the error comes
    // from the open step.
    fs::permissions(dir / "locked", fs::perms::none);
    const auto unreadable = files_are_identical(dir / "tool", dir / "locked");
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error(), "open installed command-line Tavo: Permission denied");
  }
}

TEST(RegularFileSha256, KnownDigestsInLowerCase) {
  TempDir tmp;
  write_file(tmp.path() / "abc", "abc");
  const auto digest = regular_file_sha256(tmp.path() / "abc", "tool");
  ASSERT_TRUE(digest.ok()) << digest.error();
  EXPECT_EQ(digest->value(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  // 200,000 bytes take four reads.
  write_file(tmp.path() / "big", std::string(200'000, 'a'));
  const auto big = regular_file_sha256(tmp.path() / "big", "tool");
  ASSERT_TRUE(big.ok()) << big.error();
  EXPECT_EQ(big->value(), "2287d207f24a941ff3b56c04c8a25ad56b63e3023207b3bb5b4ac0c9869d74be");
}

TEST(RegularFileSha256, MissingIsAbsentAndRefusalsKeepTheLabel) {
  TempDir tmp;
  const auto missing = regular_file_sha256(tmp.path() / "missing", "installed command-line Tavo");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());

  write_file(tmp.path() / "empty", "");
  const auto empty = regular_file_sha256(tmp.path() / "empty", "installed command-line Tavo");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error(), "installed command-line Tavo has an invalid size");
}

TEST(ReplaceManagedFile, PutsTheStagedFileInPlace) {
  TempDir tmp;
  write_file(tmp.path() / "final", "old");
  write_file(tmp.path() / ".staged", "new");
  // The target exists already, so the move has to replace it, and the staged name must be gone
  // afterwards.
  ASSERT_TRUE(replace_managed_file(tmp.path() / ".staged", tmp.path() / "final", "install crash report").ok());
  EXPECT_EQ(test::read_text(tmp.path() / "final"), "new");
  EXPECT_FALSE(fs::exists(tmp.path() / ".staged"));

  // A directory in the way: the staged file stays for the caller.
  write_file(tmp.path() / ".staged", "newer");
  fs::create_directories(tmp.path() / "folder" / "inside");
  // Renaming a file onto a directory fails, and the system's reason follows the caller's label in
  // the message.
  const auto blocked = replace_managed_file(tmp.path() / ".staged", tmp.path() / "folder", "install crash report");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), "install crash report: Is a directory");
  EXPECT_EQ(test::read_text(tmp.path() / ".staged"), "newer");
}

TEST(FillBlock, GathersShortReadsIntoOneBlock) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The bytes arrive in two pieces; one read would see only the first.
  std::thread writer([fd = fds[1]] {
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::write(fd, "defg", 4), 4);
    ::close(fd);
  });
  // Six bytes is one less than the seven sent, so the first call must join both pieces and leave
  // the g for the next.
  unsigned char block[6];
  EXPECT_EQ(fill_block(fds[0], block, sizeof block), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 6), "abcdef");
  // Only g is left. The call reads on until the writer's close signals end of file, then returns
  // the short count 1; with the write end still open it would wait forever.
  EXPECT_EQ(fill_block(fds[0], block, sizeof block), 1);
  EXPECT_EQ(fill_block(fds[0], block, sizeof block), 0);
  // Destroying a thread that is still joinable ends the program, so it is joined before the scope
  // closes.
  writer.join();
  ::close(fds[0]);
}

}  // namespace
}  // namespace tavo
