// The private document reader and the Workspace directory checks, against
// real files, links and modes.
#include "engine/private_document.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "engine_fixtures.hpp"
#include "support/another_user.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

using test::make_dir;
using test::write_file;
namespace fs = std::filesystem;

// One row of the reader table. `refused` starts as true, so a row that gives only a message
// expects a refusal, and a row that expects text has to say false.
struct ReaderCase {
  // Becomes the suffix of the test's name, so it has to be unique in the table and made of
  // letters, digits and underscores.
  std::string name;
  // Prepares `dir/doc.json` (dir is private) and answers the path to read.
  std::function<fs::path(const fs::path& dir)> prepare;
  std::string expected;  // the text, or the message when `refused`
  bool refused = true;
  bool message_is_prefix = false;
};

// Most rows differ from PlainDocument in a single property, so a refusal can be traced to that
// property. PlainDocument also shows that a file made by write_file with its default mode is
// accepted.
std::vector<ReaderCase> reader_cases() {
  return {
      {"PlainDocument",
       [](const fs::path& d) {
         write_file(d / "doc.json", "{\"pid\":2}");
         return d / "doc.json";
       },
       "{\"pid\":2}", false},
      {"EmptyDocument",
       [](const fs::path& d) {
         write_file(d / "doc.json", "");
         return d / "doc.json";
       },
       "", false},
      {"ExactlyTheBound",
       [](const fs::path& d) {
         // The limit is inclusive: 65536 bytes come back in full, and the next row's 65537 are
         // refused instead of being cut short.
         write_file(d / "doc.json", std::string(65536, 'x'));
         return d / "doc.json";
       },
       std::string(65536, 'x'), false},
      {"OneByteOverTheBound",
       [](const fs::path& d) {
         write_file(d / "doc.json", std::string(65537, 'x'));
         return d / "doc.json";
       },
       "serve discovery is too large"},
      {"Missing", [](const fs::path& d) { return d / "doc.json"; },
       "inspect serve discovery: No such file or directory"},
      {"LinkToPrivateFile",
       [](const fs::path& d) {
         // The link's target would be accepted under its own name, so the link alone causes the
         // refusal.
         write_file(d / "real.json", "{}");
         fs::create_symlink(d / "real.json", d / "doc.json");
         return d / "doc.json";
       },
       "serve discovery must be a regular file"},
      {"Directory",
       [](const fs::path& d) {
         make_dir(d / "doc.json");
         return d / "doc.json";
       },
       "serve discovery must be a regular file"},
      {"Fifo",
       [](const fs::path& d) {
         ::mkfifo((d / "doc.json").c_str(), 0600);
         // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes
         // here. A reader that opened it that way would hang the test instead of failing it.
         return d / "doc.json";
       },
       "serve discovery must be a regular file"},
      {"ExtraHardLink",
       [](const fs::path& d) {
         write_file(d / "doc.json", "{}");
         // The second name raises the link count to 2 while owner and mode stay acceptable.
         fs::create_hard_link(d / "doc.json", d / "other.json");
         return d / "doc.json";
       },
       "serve discovery must be an owner-only, single-link file"},
      {"GroupReadable",
       [](const fs::path& d) {
         // Group read is the only bit added to owner read and write; the next row does the same
         // for others with 0604.
         write_file(d / "doc.json", "{}", 0640);
         return d / "doc.json";
       },
       "serve discovery must be an owner-only, single-link file"},
      {"OthersReadable",
       [](const fs::path& d) {
         write_file(d / "doc.json", "{}", 0604);
         return d / "doc.json";
       },
       "serve discovery must be an owner-only, single-link file"},
      {"OwnedByAnotherUser",
       [](const fs::path& d) {
         write_file(d / "doc.json", "{}");
         // Changing the owner takes privileges. A NeedsRoot thrown during preparation is caught in
         // the test body and skips the row.
         test::give_to_another_user(d / "doc.json");
         return d / "doc.json";
       },
       "serve discovery must be an owner-only, single-link file"},
      {"InvalidUtf8",
       [](const fs::path& d) {
         // 0xC3 opens a two-byte UTF-8 sequence and needs a byte from 0x80 to 0xBF after it. 0x28
         // is an ordinary "(", so the text is malformed although its size and the file's mode are
         // fine.
         write_file(d / "doc.json", "{\"a\":\"\xC3\x28\"}");
         return d / "doc.json";
       },
       "read serve discovery: stream did not contain valid UTF-8"},
      {"GroupOpenDirectory",
       [](const fs::path& d) {
         // The document itself is private here. What is wrong is its parent, which the group may
         // list and enter.
         make_dir(d / "sub", 0750);
         write_file(d / "sub" / "doc.json", "{}");
         return d / "sub" / "doc.json";
       },
       "Tavo data directory must be owned by this user with mode 0700"},
      {"OthersSearchableDirectory",
       [](const fs::path& d) {
         // 0701 gives others nothing but the search bit, and that is already enough for a refusal.
         make_dir(d / "sub", 0701);
         write_file(d / "sub" / "doc.json", "{}");
         return d / "sub" / "doc.json";
       },
       "Tavo data directory must be owned by this user with mode 0700"},
      {"MissingDocumentInUnsafeDirectory",
       [](const fs::path& d) {
         // Two things are wrong at once, the 0755 directory and the absent document, and the row
         // fixes which one is reported: the absent document.
         make_dir(d / "sub", 0755);
         return d / "sub" / "doc.json";
       },
       "inspect serve discovery: No such file or directory"},
      {"DirectoryIsALink",
       [](const fs::path& d) {
         make_dir(d / "real");
         write_file(d / "real" / "doc.json", "{}");
         // The real directory and its document would both pass, so the refusal comes from reaching
         // them through a link.
         fs::create_directory_symlink(d / "real", d / "link");
         return d / "link" / "doc.json";
       },
       "Tavo data directory must be a real private directory"},
      {"MissingDirectory", [](const fs::path& d) { return d / "none" / "doc.json"; },
       "inspect Tavo data directory: No such file or directory"},
      {"FileSystemRoot", [](const fs::path&) { return fs::path("/"); }, "serve discovery has no parent directory"},
  };
}

class PrivateReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// Runs once per row, each time in a new temporary directory, so no row sees another's files.
// Refusals are compared by their full message, which also pins which check answered.
TEST_P(PrivateReaderTest, ReadsOrRefuses) {
  test::TempDir dir;
  const auto& c = GetParam();
  fs::path path;
  // Only the preparation is inside the try. A NeedsRoot there marks the row as skipped, and
  // GTEST_SKIP returns before the reader is called.
  try {
    path = c.prepare(dir.path());
  } catch (const test::NeedsRoot& reason) {
    GTEST_SKIP() << reason.what();
  }
  auto text = read_private_native_document_at(path);
  if (c.refused) {
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), c.expected);
  } else {
    // This has to be an ASSERT: on failure it leaves the test before the text is dereferenced
    // below.
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, PrivateReaderTest, ::testing::ValuesIn(reader_cases()),
                         [](const auto& info) { return info.param.name; });

// The table's tests run under the suite name Documents/PrivateReaderTest, so this plain TEST can
// use the bare name beside them.
TEST(PrivateReaderTest, NeverChangesWhatItRefuses) {
  test::TempDir dir;
  // 0644 is refused for its group and others bits. The reader must neither tighten the mode nor
  // remove the file, so both are looked at afterwards.
  write_file(dir.path() / "doc.json", "{}", 0644);
  ASSERT_FALSE(read_private_native_document_at(dir.path() / "doc.json").ok());
  EXPECT_EQ(test::mode_of(dir.path() / "doc.json"), 0644u);
  EXPECT_TRUE(fs::exists(dir.path() / "doc.json"));
}

// One row of the directory table. The path is passed as text so that a row can append spellings
// such as a trailing "/", "//" or "/./". An empty `expected` doubles as the mark of acceptance.
struct DirectoryCase {
  std::string name;
  // Prepares under the private `dir` and answers the path to check.
  std::function<std::string(const fs::path& dir)> prepare;
  std::string expected;  // empty when accepted
};

// Spellings that add only separators or "." are accepted. A "..", a link anywhere below the
// temporary directory or a non-directory is refused with one shared message, and a path that leads
// nowhere gets another.
std::vector<DirectoryCase> directory_cases() {
  return {
      {"PrivateDirectory",
       [](const fs::path& d) {
         make_dir(d / "w");
         return (d / "w").string();
       },
       ""},
      {"TrailingSeparator",
       [](const fs::path& d) {
         make_dir(d / "w");
         return (d / "w").string() + "/";
       },
       ""},
      {"DoubledSeparator",
       [](const fs::path& d) {
         make_dir(d / "w");
         return d.string() + "//w";
       },
       ""},
      {"DotComponent",
       [](const fs::path& d) {
         make_dir(d / "w");
         return d.string() + "/./w";
       },
       ""},
      {"ParentComponent",
       [](const fs::path& d) {
         make_dir(d / "w");
         make_dir(d / "x");
         // The path does lead to the private `w`, and `x` is a real directory, so ".." alone is
         // the reason for the refusal.
         return d.string() + "/x/../w";
       },
       "Workspace Dev requires canonical non-symlink directories"},
      {"LinkToDirectory",
       [](const fs::path& d) {
         make_dir(d / "w");
         fs::create_directory_symlink(d / "w", d / "l");
         return (d / "l").string();
       },
       "Workspace Dev requires canonical non-symlink directories"},
      {"LinkHigherUp",
       [](const fs::path& d) {
         make_dir(d / "w" / "inner");
         fs::create_directory_symlink(d / "w", d / "l");
         // The last component is a real directory and the link sits one level above it. A check of
         // the last component alone would let this through.
         return (d / "l" / "inner").string();
       },
       "Workspace Dev requires canonical non-symlink directories"},
      {"RegularFile",
       [](const fs::path& d) {
         write_file(d / "f", "");
         return (d / "f").string();
       },
       "Workspace Dev requires canonical non-symlink directories"},
      {"Missing", [](const fs::path& d) { return (d / "none").string(); }, "Workspace Dev directory unavailable"},
      {"Empty", [](const fs::path&) { return std::string(); }, "Workspace Dev directory unavailable"},
      {"GroupReadable",
       [](const fs::path& d) {
         make_dir(d / "w", 0750);
         return (d / "w").string();
       },
       "Workspace Dev directories must be owned by this user with mode 0700"},
      {"OwnerBitsAreNotTested",
       [](const fs::path& d) {
         // 0500 has no group or others bits and is accepted, although the refusal message speaks
         // of mode 0700. The 0750 row above shows which kind of bit does lead to a refusal.
         make_dir(d / "w", 0500);
         return (d / "w").string();
       },
       ""},
      {"OwnedByAnotherUser",
       [](const fs::path& d) {
         make_dir(d / "w");
         test::give_to_another_user(d / "w");
         return (d / "w").string();
       },
       "Workspace Dev directories must be owned by this user with mode 0700"},
  };
}

class WorkspaceDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(WorkspaceDirectoryTest, AcceptsOnlyRealPrivateCanonicalDirectories) {
  test::TempDir dir;
  const auto& c = GetParam();
  std::string path;
  try {
    path = c.prepare(dir.path());
  } catch (const test::NeedsRoot& reason) {
    GTEST_SKIP() << reason.what();
  }
  auto checked = checked_workspace_dev_directory(path);
  if (c.expected.empty()) {
    // The streamed error() is evaluated only when the expectation fails, so it is not called on an
    // accepted result.
    EXPECT_TRUE(checked.ok()) << checked.error();
  } else {
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Directories, WorkspaceDirectoryTest, ::testing::ValuesIn(directory_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(WorkspaceDirectoryTest, RelativePathIsNotCanonical) {
  test::TempDir dir;
  make_dir(dir.path() / "w");
  // The working directory belongs to the whole process. It is put back before the assertions,
  // because a failed ASSERT returns at once and would leave later tests inside a directory that is
  // being removed.
  const auto previous = fs::current_path();
  fs::current_path(dir.path());
  auto checked = checked_workspace_dev_directory("w");
  fs::current_path(previous);
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.error(), "Workspace Dev requires canonical non-symlink directories");
}

TEST(CreatePrivateWorkspaceDirectoryTest, CreatesOwnerOnlyWithinUmask) {
  test::TempDir dir;
  // The umask is also process-wide and is restored before the first ASSERT. 022 removes only group
  // and others write bits, so a requested 0700 comes out unchanged.
  const mode_t previous = ::umask(022);
  auto created = create_private_workspace_directory(dir.path() / "w");
  ::umask(previous);
  ASSERT_TRUE(created.ok()) << created.error();
  EXPECT_EQ(test::mode_of(dir.path() / "w"), 0700u);
}

// Only the last component may be created. With `a` missing the call fails, and `a` must not be
// left behind.
TEST(CreatePrivateWorkspaceDirectoryTest, DoesNotCreateMissingParents) {
  test::TempDir dir;
  auto created = create_private_workspace_directory(dir.path() / "a" / "b");
  ASSERT_FALSE(created.ok());
  EXPECT_EQ(created.error(), "Cannot create private Workspace directory");
  EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

// A directory that already exists is checked, not repaired: 0755 is refused and is still 0755
// afterwards.
TEST(CreatePrivateWorkspaceDirectoryTest, LeavesAnOpenExistingDirectoryAsItIs) {
  test::TempDir dir;
  make_dir(dir.path() / "w", 0755);
  auto created = create_private_workspace_directory(dir.path() / "w");
  ASSERT_FALSE(created.ok());
  EXPECT_EQ(created.error(), "Workspace Dev directories must be owned by this user with mode 0700");
  EXPECT_EQ(test::mode_of(dir.path() / "w"), 0755u);
}

TEST(CreatePrivateWorkspaceDirectoryTest, RefusesAFileInTheWay) {
  test::TempDir dir;
  write_file(dir.path() / "w", "");
  auto created = create_private_workspace_directory(dir.path() / "w");
  ASSERT_FALSE(created.ok());
  // This is the directory check's message, not "Cannot create private Workspace directory", so a
  // name that is already taken is judged by what stands there.
  EXPECT_EQ(created.error(), "Workspace Dev requires canonical non-symlink directories");
}

}  // namespace
}  // namespace tavo::engine
