// Where a save may go, how it lands, and what a swapped directory or staging
// file does to it.
#include "media/atomic_save.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/read_files.hpp"
#include "support/temp_dir.hpp"

namespace tavo::media {
namespace {

namespace fs = std::filesystem;
using test::read_text;

const std::vector<std::string> kText = {"md", "txt"};

void write_text(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// This uses `lstat`, so a link is described itself and not what it points to. If the call fails
// the struct stays all zero, and the checks for mode 0600 then fail.
struct stat lstat_of(const fs::path& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

// The names are sorted because directory iteration has no set order. Hidden names are included, so
// a staging file left behind shows up in the comparisons.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicSaveTest : public ::testing::Test {
 protected:
  fs::path dir() const { return temp_.path(); }
  test::TempDir temp_;
};

TEST_F(AtomicSaveTest, DestinationRulesByName) {
  struct Case {
    std::string path;
    std::vector<std::string> extensions;
    bool safe;
  };
  const std::string d = dir().string();
  // Directory names are compared whole and without regard to case: `.GEMINI` is refused, while
  // `.sshkeys` and `x.ssh` pass. `.md` counts as a name with no extension, an empty extension list
  // accepts nothing, and a relative path is refused even when its extension is right.
  const std::vector<Case> cases = {
      {d + "/notes.md", kText, true},
      {d + "/NOTES.MD", kText, true},
      {d + "/notes.Txt", kText, true},
      {d + "/notes", kText, false},
      {d + "/notes.pdf", kText, false},
      {d + "/.md", kText, false},
      {d + "/notes.", kText, false},
      {d + "/notes.md", {}, false},
      {"notes.md", kText, false},
      {"./notes.md", kText, false},
      {"", kText, false},
      {"/home/u/.TAVO/notes.md", kText, false},
      {"/home/u/.tavo/notes.md", kText, false},
      {"/home/u/Library/Keychains/a.md", kText, false},
      {"/home/u/library/KEYCHAINS/a.md", kText, false},
      {"/home/u/.Codex/a.md", kText, false},
      {"/home/u/.claude/a.md", kText, false},
      {"/home/u/.GEMINI/a.md", kText, false},
      {"/home/u/.ssh/a.md", kText, false},
      {"/home/u/.sshkeys/a.md", kText, true},
      {"/home/u/x.ssh/a.md", kText, true},
      {"/home/u/.ssh", kText, false},
      {"/photo.JPEG", {"jpg", "jpeg"}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_destination(c.path, c.extensions), c.safe) << c.path;
}

TEST_F(AtomicSaveTest, DestinationRulesByWhatIsThere) {
  write_text(dir() / "file.md", "old");
  fs::create_directory(dir() / "dir.md");
  fs::create_symlink(dir() / "file.md", dir() / "link.md");
  // A pipe is neither a file nor a directory, and opening one for writing can block until a reader
  // comes, so the check has to go by file type.
  ASSERT_EQ(mkfifo((dir() / "pipe.md").c_str(), 0600), 0);
  write_text(dir() / "plain", "x");
  EXPECT_TRUE(safe_destination(dir() / "file.md", kText));
  EXPECT_TRUE(safe_destination(dir() / "missing.md", kText));
  EXPECT_FALSE(safe_destination(dir() / "dir.md", kText));
  // The link is refused although its target, `file.md`, is accepted on its own.
  EXPECT_FALSE(safe_destination(dir() / "link.md", kText));
  EXPECT_FALSE(safe_destination(dir() / "pipe.md", kText));
  // Something that is not a directory on the way is no "nothing there".
  EXPECT_FALSE(safe_destination(dir() / "plain" / "a.md", kText));
}

TEST_F(AtomicSaveTest, WritesAFreshPrivateFileUnderTheExactName) {
  // The extension matches `md` whatever its case, but the name on disk keeps the case it was
  // given.
  ASSERT_TRUE(atomic_save(dir() / "NOTES.MD", "hello", kText));
  EXPECT_EQ(names_in(dir()), std::vector<std::string>{"NOTES.MD"});
  EXPECT_EQ(read_text(dir() / "NOTES.MD"), "hello");
  // The mask 07777 drops the file type and keeps the permission, setuid, setgid and sticky bits,
  // so exactly 0600 is required.
  EXPECT_EQ(lstat_of(dir() / "NOTES.MD").st_mode & 07777, 0600u);

  ASSERT_TRUE(atomic_save(dir() / "empty.txt", "", kText));
  EXPECT_EQ(fs::file_size(dir() / "empty.txt"), 0u);
}

TEST_F(AtomicSaveTest, ReplacesAnExistingFileWithANewInode) {
  write_text(dir() / "a.md", "old");
  // The old file is made readable to others, so 0600 afterwards shows that the mode is not taken
  // over from it.
  chmod((dir() / "a.md").c_str(), 0644);
  // The second name keeps the old inode alive. Had the save written into the existing file,
  // `other-link` would read "new" and the link count would still be 2.
  fs::create_hard_link(dir() / "a.md", dir() / "other-link");
  const auto before = lstat_of(dir() / "a.md");

  ASSERT_TRUE(atomic_save(dir() / "a.md", "new", kText));
  const auto after = lstat_of(dir() / "a.md");
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(after.st_nlink, 1u);
  EXPECT_EQ(read_text(dir() / "a.md"), "new");
  EXPECT_EQ(read_text(dir() / "other-link"), "old");
}

TEST_F(AtomicSaveTest, RefusesUnsafeDestinationsAndWritesNothing) {
  fs::create_directories(dir() / "home" / ".ssh");
  fs::create_directory(dir() / "real");
  // The name `innocent` breaks no rule by itself. The save can only be refused by resolving the
  // parent and applying the directory rules to the real path, which ends in `.ssh`.
  fs::create_directory_symlink(dir() / "home" / ".ssh", dir() / "innocent");
  fs::create_directory(dir() / "dir.md");
  // The link dangles, since `target.md` does not exist. Following it would create that file in
  // `real`, which is why `real` is checked to be empty below.
  fs::create_symlink(dir() / "real" / "target.md", dir() / "link.md");
  ASSERT_EQ(mkfifo((dir() / "pipe.md").c_str(), 0600), 0);
  for (const fs::path& destination :
       {dir() / "innocent" / "a.md", dir() / "dir.md", dir() / "link.md", dir() / "pipe.md", fs::path("relative.md"),
        dir() / "missing-dir" / "a.md", dir() / "a.pdf", fs::path("/")}) {
    const auto saved = atomic_save(destination, "secret", kText);
    ASSERT_FALSE(saved) << destination;
    // These refusals share one message, so a caller can't tell from it which rule was broken.
    EXPECT_EQ(saved.error(), "Cannot save at this location") << destination;
  }
  EXPECT_TRUE(fs::is_empty(dir() / "home" / ".ssh"));
  EXPECT_TRUE(fs::is_empty(dir() / "real"));
  EXPECT_FALSE(fs::exists(dir() / "relative.md"));
}

// A link is refused as the final name but followed as a parent directory, and the link itself
// stays in place.
TEST_F(AtomicSaveTest, FollowsALinkedParentToItsRealDirectory) {
  fs::create_directory(dir() / "real");
  fs::create_directory_symlink(dir() / "real", dir() / "shortcut");
  ASSERT_TRUE(atomic_save(dir() / "shortcut" / "a.md", "via link", kText));
  EXPECT_EQ(read_text(dir() / "real" / "a.md"), "via link");
  EXPECT_TRUE(fs::is_symlink(dir() / "shortcut"));
}

TEST_F(AtomicSaveTest, ADirectorySwappedBeforeItsOpenIsNotWrittenTo) {
  struct Case {
    std::string name;
    bool swap_for_link;
    std::string message;
  };
  // The message depends on what stands at the chosen path when it is opened. A real directory is
  // noticed as being a different one, while a link is refused like any other unsuitable location.
  for (const auto& c : std::vector<Case>{{"another directory", false, "Save location changed"},
                                         {"a link", true, "Cannot save at this location"}}) {
    // Each case needs its own directory, because the hook leaves the names moved around.
    test::TempDir temp;
    const fs::path chosen = temp.path() / "chosen";
    const fs::path moved = temp.path() / "moved";
    const fs::path decoy = temp.path() / "decoy";
    fs::create_directory(chosen);
    fs::create_directory(decoy);
    SaveHooks hooks;
    // The hook runs after the destination has been checked and before its directory is opened, the
    // gap in which another process could swap it. `moved` is then the directory that was checked,
    // and `chosen` is the replacement.
    hooks.before_directory_open = [&] {
      fs::rename(chosen, moved);
      if (c.swap_for_link) {
        fs::create_directory_symlink(decoy, chosen);
      } else {
        fs::create_directory(chosen);
      }
    };
    const auto saved = atomic_save(chosen / "a.md", "x", kText, hooks);
    ASSERT_FALSE(saved) << c.name;
    EXPECT_EQ(saved.error(), c.message) << c.name;
    EXPECT_TRUE(fs::is_empty(moved)) << c.name;
    EXPECT_TRUE(fs::is_empty(decoy)) << c.name;
    // In the link case `chosen` leads to `decoy`, which has already been checked.
    if (!c.swap_for_link) {
      EXPECT_TRUE(fs::is_empty(chosen)) << c.name;
    }
  }
}

TEST_F(AtomicSaveTest, AStagingFileSwappedBeforeTheRenameIsLeftAlone) {
  write_text(dir() / "a.md", "original");
  SaveHooks hooks;
  std::string staging;
  // By now the staging file is written but not yet renamed. The hook finds it by prefix, moves it
  // aside and puts another file under the same name, so only the file's identity can give the swap
  // away.
  hooks.before_rename = [&] {
    for (const auto& name : names_in(dir())) {
      if (name.rfind(".tavo-download-", 0) == 0) staging = name;
    }
    fs::rename(dir() / staging, dir() / "ours-moved");
    write_text(dir() / staging, "impostor");
  };
  const auto saved = atomic_save(dir() / "a.md", "new", kText, hooks);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Save location changed");
  EXPECT_EQ(read_text(dir() / "a.md"), "original");
  // The impostor has to survive as well: cleaning up by name alone would delete a file that the
  // save did not create.
  EXPECT_EQ(read_text(dir() / staging), "impostor");
}

TEST_F(AtomicSaveTest, NamesOneStagingFileAndNeverTriesASecond) {
  // The fixed time makes the staging name predictable. Passing nanoseconds straight to the time
  // point compiles only where the system clock counts at least that finely.
  const auto stamp = std::chrono::system_clock::time_point(std::chrono::nanoseconds(1700000000123456789));
  const std::string staging = ".tavo-download-" + std::to_string(getpid()) + "-1700000000123456789.part";
  SaveHooks hooks;
  hooks.now = [&] { return stamp; };
  std::vector<std::string> seen;
  hooks.before_rename = [&] { seen = names_in(dir()); };
  ASSERT_TRUE(atomic_save(dir() / "a.md", "first", kText, hooks));
  // This is the first save, so `a.md` does not exist yet and the staging file is the only entry
  // before the rename.
  EXPECT_EQ(seen, std::vector<std::string>{staging});

  // The process id and the stamp are unchanged, so the second save arrives at the same staging
  // name and finds it taken. It must fail without overwriting or removing the leftover, and
  // without trying another name.
  write_text(dir() / staging, "leftover");
  const auto saved = atomic_save(dir() / "a.md", "second", kText, hooks);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Cannot save file");
  EXPECT_EQ(read_text(dir() / "a.md"), "first");
  EXPECT_EQ(read_text(dir() / staging), "leftover");

  // One second before the epoch gives a negative count, for which the save is refused instead of
  // building a name.
  hooks.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(-1)); };
  const auto before_epoch = atomic_save(dir() / "b.md", "x", kText, hooks);
  ASSERT_FALSE(before_epoch);
  EXPECT_EQ(before_epoch.error(), "Cannot save file");
}

TEST_F(AtomicSaveTest, AFailedWriteLeavesNoStagingFileAndTheOldFile) {
  write_text(dir() / "a.md", "original");
  // A file-size limit makes the write fail part way, as a full disk would.
  struct rlimit saved_limit {};
  getrlimit(RLIMIT_FSIZE, &saved_limit);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
  // limit returns an error that the save can handle.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved_limit;
  // Only the soft limit is lowered, so the process may raise it again without privileges. Of the
  // 65536 bytes, 4096 fit before writing fails.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const auto saved = atomic_save(dir() / "a.md", std::string(65536, 'x'), kText);
  // The limit and the handler are restored before the assertions, because a failing ASSERT returns
  // at once and would leave both in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Cannot save file");
  EXPECT_EQ(names_in(dir()), std::vector<std::string>{"a.md"});
  EXPECT_EQ(read_text(dir() / "a.md"), "original");
}

TEST_F(AtomicSaveTest, StillRegularMeansOneLinkAtItsCanonicalPath) {
  write_text(dir() / "plain.md", "x");
  write_text(dir() / "twice.md", "x");
  fs::create_hard_link(dir() / "twice.md", dir() / "twice-again.md");
  fs::create_symlink(dir() / "plain.md", dir() / "link.md");
  fs::create_directory(dir() / "sub");
  write_text(dir() / "sub" / "inner.md", "x");
  fs::create_directory_symlink(dir() / "sub", dir() / "sub-link");
  // The temporary directory may itself be reached through a link. Without the canonical form, even
  // `plain.md` would then count as not regular.
  const std::string d = fs::canonical(dir()).string();
  struct Case {
    std::string path;
    bool regular;
  };
  // A doubled slash is tolerated, but `.`, `..`, a trailing slash or a linked parent makes the
  // path differ from its canonical form, even where it leads to the same file. `twice.md` is
  // refused because its link count is 2.
  const std::vector<Case> cases = {
      {d + "/plain.md", true},    {d + "//plain.md", true},          {d + "/sub/inner.md/", false},
      {d + "/./plain.md", false}, {d + "/sub/../plain.md", false},   {d + "/twice.md", false},
      {d + "/link.md", false},    {d + "/sub-link/inner.md", false}, {d + "/sub", false},
      {d + "/missing.md", false},
  };
  for (const auto& c : cases) EXPECT_EQ(file_path_still_regular(c.path), c.regular) << c.path;
  // After the change of directory `plain.md` does name an existing file, so the refusal comes from
  // the path being relative. The later move to `/` gets the process out of the temporary directory
  // before that is removed.
  ASSERT_EQ(chdir(d.c_str()), 0);
  EXPECT_FALSE(file_path_still_regular("plain.md"));
  ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
}  // namespace tavo::media
