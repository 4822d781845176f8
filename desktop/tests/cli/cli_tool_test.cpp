/*
 * Exercises installing the bundled command-line tool into a user's data directory, using real
 * files under a temporary directory. The fixture provides a fake bundle and thin wrappers for
 * reading the status, synchronising and installing. Tests arrange a managed file, a receipt or
 * directory modes, then compare the whole status or the exact error text. A recurring contrast is
 * that synchronising reports a blocked state as a successful result, where an explicit install
 * returns the error. One further test feeds text straight to the receipt parser.
 */
#include "cli/cli_tool.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "cli/cli_receipt.hpp"
#include "common/managed_files.hpp"
#include "support/another_user.hpp"
#include "support/directory_swapper.hpp"
#include "support/read_files.hpp"
#include "support/temp_dir.hpp"

namespace tavo::cli {
namespace {

namespace fs = std::filesystem;
using test::mode_of;
using test::read_text;

// The temporary stream is closed at the end of its statement, so the bytes are on file before the
// mode changes. Setting the mode explicitly keeps the result independent of the umask.
void write_file(const fs::path& path, const std::string& bytes,
                fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  fs::permissions(path, perms);
}

// Lists leftover temporary files by their name prefixes. A missing directory counts as empty,
// because some tests end without the data directory having been created.
std::vector<std::string> staging_files(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const auto name = entry.path().filename().string();
    if (name.rfind(".tavo-install-", 0) == 0 || name.rfind(".desktop-cli-receipt-", 0) == 0) names.push_back(name);
  }
  return names;
}

// The paths are built from temp and from one another, so the declaration order of these members
// matters.
struct CliTool : ::testing::Test {
  test::TempDir temp;
  fs::path executable = temp.path() / "app/tavo-desktop";
  fs::path bundled = temp.path() / "app/tavo";
  fs::path data = temp.path() / "home/.tavo";
  fs::path managed = data / "bin/tavo";

  CliTool() {
    // Only the home directory is made here, so the first install has to create the data directory
    // itself.
    fs::create_directories(temp.path() / "home");
    write_file(bundled, "#!/bin/sh\necho tavo 1.2.0\n", fs::perms::owner_all);
  }
  // Runs after each test of this fixture, while the temporary directory still exists, so a staging
  // file left behind by a success or a failure fails that test.
  ~CliTool() override {
    EXPECT_TRUE(staging_files(data).empty());
    EXPECT_TRUE(staging_files(data / "bin").empty());
  }

  CommandLineTavoStatus status() const { return command_line_tavo_status_at(executable, data); }
  Result<CommandLineTavoStatus> sync() const { return synchronize_command_line_tavo_at(executable, data); }
  Result<CommandLineTavoStatus> install() const { return install_command_line_tavo_at(executable, data); }
  // The double dereference takes a successful read and an existing file for granted, so use it
  // only on files the test has put there.
  std::string digest_of(const fs::path& path) const { return **regular_file_sha256(path, "file"); }
  void write_receipt(const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    write_file(receipt_path(data), text, perms);
  }
  // Tests compare this with the stored receipt as whole text, so key order and the lack of spaces
  // matter. The path goes in without JSON escaping and must not contain characters that need it.
  std::string receipt_for(const std::string& digest) const {
    return R"({"schemaVersion":1,"managedPath":")" + managed.native() + R"(","bundledVersion":"1.2.0","sha256":")" +
           digest + R"("})";
  }
  // The version is fixed at 1.2.0, whatever the fake tool script would print.
  CommandLineTavoStatus expected(bool available, bool installed, bool current, bool is_managed, bool blocked) const {
    return {managed.native(), "1.2.0", available, installed, current, is_managed, blocked};
  }
};

TEST_F(CliTool, FirstSynchronisationInstallsOwnerOnlyAndASecondChangesNothing) {
  EXPECT_EQ(status(), expected(true, false, false, false, false));
  auto first = sync();
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, expected(true, true, true, true, false));
  EXPECT_EQ(mode_of(data), 0700u);
  EXPECT_EQ(mode_of(data / "bin"), 0700u);
  EXPECT_EQ(mode_of(managed), 0755u);
  EXPECT_EQ(mode_of(receipt_path(data)), 0600u);
  EXPECT_EQ(read_text(managed), read_text(bundled));
  EXPECT_EQ(read_text(receipt_path(data)), receipt_for(digest_of(bundled)));

  // Replacing the file by a rename would give it a new inode, so an equal inode number shows that
  // the second run left the file in place.
  struct stat before {};
  ::stat(managed.c_str(), &before);
  EXPECT_EQ(*sync(), *first);
  struct stat after {};
  ::stat(managed.c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(CliTool, LeavesAForeignToolToTheUserUntilAnExplicitInstall) {
  write_file(managed, "someone else's tavo", fs::perms::owner_all);
  // Without a receipt the file counts as installed but not managed, and synchronising succeeds
  // without touching it.
  EXPECT_EQ(*sync(), expected(true, true, false, false, false));
  EXPECT_EQ(read_text(managed), "someone else's tavo");
  EXPECT_EQ(*install(), expected(true, true, true, true, false));
  EXPECT_EQ(read_text(managed), read_text(bundled));
}

TEST_F(CliTool, ALinkOrAnEmptyFileAtTheManagedPathBlocks) {
  fs::create_directories(data / "bin");
  // The link leads to the very bytes that would be installed, so it is refused for being a link
  // and not for its content.
  fs::create_symlink(bundled, managed);
  EXPECT_EQ(*sync(), expected(true, false, false, false, true));
  EXPECT_TRUE(fs::is_symlink(managed));
  EXPECT_EQ(install().error(), "installed command-line Tavo must be a regular file, not a link");

  fs::remove(managed);
  write_file(managed, "");
  EXPECT_EQ(*sync(), expected(true, false, false, false, true));
  EXPECT_EQ(install().error(), "installed command-line Tavo has an invalid size");
}

TEST_F(CliTool, AnUnsafeOrInvalidReceiptBlocksEverything) {
  ASSERT_TRUE(install());
  const std::string good = receipt_for(digest_of(bundled));
  struct Case {
    std::string text;
    fs::perms perms;
    std::string message;
  };
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  // The first text is a valid receipt, so only its group and other read bits can cause the
  // refusal. The others have a private mode and fail on content: an unsupported schema version, a
  // digest of 63 characters instead of 64, and a blank path.
  for (const auto& c : std::vector<Case>{
           {good, rw | fs::perms::group_read | fs::perms::others_read,
            "Desktop CLI receipt must be private and owned by this user"},
           {R"({"schemaVersion":2,"managedPath":"x","bundledVersion":"1","sha256":")" + std::string(64, 'a') + "\"}",
            rw, "Desktop CLI receipt is invalid"},
           {receipt_for(std::string(63, 'a')), rw, "Desktop CLI receipt is invalid"},
           {R"({"schemaVersion":1,"managedPath":"  ","bundledVersion":"1","sha256":")" + std::string(64, 'a') + "\"}",
            rw, "Desktop CLI receipt is invalid"},
       }) {
    write_receipt(c.text, c.perms);
    EXPECT_TRUE(sync()->blocked) << c.text;
    EXPECT_EQ(install().error(), c.message) << c.text;
  }
  fs::remove(receipt_path(data));
  fs::create_symlink(bundled, receipt_path(data));
  EXPECT_EQ(install().error(), "Desktop CLI receipt must be a regular file, not a link");
}

TEST_F(CliTool, AReceiptOwnedByAnotherUserBlocks) {
  if (!test::can_give_to_another_user()) GTEST_SKIP() << test::kNeedsRoot;
  ASSERT_TRUE(install());
  // The content and the private mode stay good, which leaves ownership as the only reason to
  // refuse.
  test::give_to_another_user(receipt_path(data));
  EXPECT_EQ(install().error(), "Desktop CLI receipt must be private and owned by this user");
}

// An empty message marks text that must parse. Unknown keys are ignored, and an array of the four
// values in field order is accepted as well as an object. Version 256 is just past the allowed
// range, and a quoted "1" is not converted to a number.
TEST(CliReceipt, ParsesOnlyTheRecordItWrites) {
  const std::string digest(64, 'b');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"schemaVersion":1,"managedPath":"/h/.tavo/bin/tavo","bundledVersion":"1.2.0","sha256":")" + digest +
           R"(","x":[]})",
       ""},
      {R"( [1,"/p","1.2.0",")" + digest + "\"] \n", ""},
      {R"({"schemaVersion":1,"schemaVersion":1,"managedPath":"/p","bundledVersion":"1","sha256":")" + digest + "\"}",
       "parse Desktop CLI receipt: duplicate field `schemaVersion`"},
      {R"({"managedPath":"/p","bundledVersion":"1","sha256":")" + digest + "\"}",
       "parse Desktop CLI receipt: missing field `schemaVersion`"},
      {R"({"schemaVersion":256,"managedPath":"/p","bundledVersion":"1","sha256":")" + digest + "\"}",
       "parse Desktop CLI receipt: invalid value for `schemaVersion`, expected an integer from 0 to 255"},
      {R"({"schemaVersion":"1","managedPath":"/p","bundledVersion":"1","sha256":")" + digest + "\"}",
       "parse Desktop CLI receipt: invalid value for `schemaVersion`, expected an integer from 0 to 255"},
      {R"([1,"/p","1"])", "parse Desktop CLI receipt: invalid length 3, expected 4 values"},
      {R"({"schemaVersion":1,"managedPath":7,"bundledVersion":"1","sha256":")" + digest + "\"}",
       "parse Desktop CLI receipt: invalid type for `managedPath`, expected a string"},
  };
  for (const auto& [text, message] : cases) {
    auto receipt = parse_managed_cli_receipt(text);
    EXPECT_EQ(receipt ? "" : receipt.error(), message) << text;
  }
  // Only the prefix is compared, so the wording for malformed JSON may change freely.
  EXPECT_EQ(parse_managed_cli_receipt("{} x").error().rfind("parse Desktop CLI receipt: ", 0), 0u);
}

// Digests are compared without regard to case; otherwise this receipt would leave the tool
// unmanaged.
TEST_F(CliTool, AReceiptDigestInUpperCaseStillVouches) {
  ASSERT_TRUE(install());
  std::string upper = digest_of(bundled);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  write_receipt(receipt_for(upper));
  EXPECT_EQ(status(), expected(true, true, true, true, false));
}

TEST_F(CliTool, TheDataDirectoryMustBeARealPrivateDirectory) {
  fs::create_directories(data / "bin");
  const auto wider = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                     fs::perms::others_exec;
  fs::permissions(data, wider);
  fs::permissions(data / "bin", wider);
  EXPECT_TRUE(install());
  EXPECT_EQ(mode_of(data), 0700u) << "a 0755 directory of this user is tightened";
  EXPECT_EQ(mode_of(data / "bin"), 0700u);
  // Read access for others is simply removed, as above, but group write access makes the install
  // refuse the directory instead of repairing it.
  fs::permissions(data, wider | fs::perms::group_write);
  EXPECT_EQ(install().error(), "Tavo data directory must be owned by this user and not writable by other users");
  fs::remove_all(data);
  fs::create_directories(temp.path() / "elsewhere");
  fs::create_symlink(temp.path() / "elsewhere", data);
  EXPECT_EQ(install().error(), "Tavo data directory must be a real directory, not a link");
}

// Races installs against a directory that keeps turning into a link. Single results are ignored,
// since failing and succeeding are both acceptable; what counts is that the link's target stays
// unchanged.
TEST_F(CliTool, ACommandDirectorySwappedForALinkMidwayChangesNothingOutsideIt) {
  fs::create_directories(data / "bin");
  fs::permissions(data, fs::perms::owner_all);
  fs::permissions(data / "bin", fs::perms::owner_all);
  const auto outside = temp.path() / "outside";
  fs::create_directory(outside);
  fs::permissions(outside, fs::perms(0755));
  {
    test::DirectorySwapper swapper(data / "bin", outside);
    // Each install either finds the link and stops, or works in the real
    // directory to the end, wherever its path points meanwhile.
    for (int i = 0; i < 300; ++i) (void)install();
    // Without at least one swap the race would not have happened and the checks below would prove
    // nothing.
    EXPECT_GT(swapper.swaps(), 0);
  }
  EXPECT_TRUE(fs::is_empty(outside));
  // A mode change made through the link would show here as 0700.
  EXPECT_EQ(mode_of(outside), 0755u);
  ASSERT_TRUE(install());
  EXPECT_EQ(read_text(managed), read_text(bundled));
}

TEST_F(CliTool, ACommandDirectoryOwnedByAnotherUserBlocks) {
  if (!test::can_give_to_another_user()) GTEST_SKIP() << test::kNeedsRoot;
  fs::create_directories(data / "bin");
  // The data directory stays private and owned by this user, so the refusal must come from a
  // separate check of the command directory.
  fs::permissions(data, fs::perms::owner_all);
  test::give_to_another_user(data / "bin");
  EXPECT_EQ(install().error(), "Tavo command directory must be owned by this user and not writable by other users");
}

TEST_F(CliTool, WithoutABundledToolNothingIsInstalled) {
  fs::remove(bundled);
  // A missing bundle is not a blocked state: synchronising succeeds, reports nothing available and
  // does not even create the data directory.
  EXPECT_EQ(*sync(), expected(false, false, false, false, false));
  EXPECT_FALSE(fs::exists(data));
  EXPECT_EQ(install().error(), "this Desktop build does not contain an installable Tavo CLI");
  EXPECT_EQ(install_command_line_tavo_at("/", data).error(), "could not resolve the Desktop-bundled Tavo CLI");
}

TEST_F(CliTool, AnUpdatedBundleReplacesOurCopyAtTheNextSynchronisation) {
  ASSERT_TRUE(sync());
  write_file(bundled, "#!/bin/sh\necho tavo 1.3.0\n", fs::perms::owner_all);
  // The receipt still matches the installed copy, so it remains managed although it is no longer
  // current. That is what allows synchronising to replace it without an explicit install.
  EXPECT_EQ(status(), expected(true, true, false, true, false));
  EXPECT_EQ(*sync(), expected(true, true, true, true, false));
  EXPECT_EQ(read_text(managed), read_text(bundled));
  EXPECT_EQ(read_text(receipt_path(data)), receipt_for(digest_of(bundled)));
}

TEST_F(CliTool, AStaleReceiptOfOurPathIsRecoveredAndAnyOtherLeftAlone) {
  ASSERT_TRUE(sync());
  // The digest is wrong but the path is ours and the installed file equals the bundle, so
  // synchronising may write a fresh receipt.
  write_receipt(receipt_for(std::string(64, 'c')));
  EXPECT_EQ(status(), expected(true, true, true, false, false));
  EXPECT_EQ(*sync(), expected(true, true, true, true, false));
  EXPECT_EQ(read_text(receipt_path(data)), receipt_for(digest_of(bundled)));

  // Here the digest is right but the path is another one, so the receipt is kept byte for byte.
  const std::string other =
      R"({"schemaVersion":1,"managedPath":"/elsewhere/tavo","bundledVersion":"1.2.0","sha256":")" + digest_of(bundled) +
      "\"}";
  write_receipt(other);
  EXPECT_EQ(*sync(), expected(true, true, true, false, false));
  EXPECT_EQ(read_text(receipt_path(data)), other);
  // With no receipt at all, a file identical to the bundle is still not adopted.
  fs::remove(receipt_path(data));
  EXPECT_EQ(*sync(), expected(true, true, true, false, false));
}

}  // namespace
}  // namespace tavo::cli
