// Matching a running process's executable to an engine path.
#include "engine/executable_identity.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;

// Checks three steps in matching a process to an engine file: tidying the path text, comparing two
// paths, and reading the executable of a pid. Two paths match when their tidied text is equal or
// when both resolve to the same file. The text route matters for a program replaced while running,
// whose old path no longer resolves.
TEST(ExecutableIdentity, NormalisesTheKernelsTextForAComparison) {
  // One " (deleted)" ending is removed, including its leading space, so a doubled ending keeps one
  // and a bare "(deleted)" stays. Backslashes become slashes, and the invalid byte FF becomes the
  // three-byte replacement character EF BF BD.
  const struct {
    std::string path;
    std::string normalized;
  } cases[] = {
      {"/opt/tavo/tavo", "/opt/tavo/tavo"},
      {"/opt/tavo/tavo (deleted)", "/opt/tavo/tavo"},
      {"/opt/tavo/tavo (deleted) (deleted)", "/opt/tavo/tavo (deleted)"},
      {"(deleted)", "(deleted)"},
      {"C:\\Tavo\\tavo.exe", "C:/Tavo/tavo.exe"},
      {"/opt/t\xffvo", "/opt/t\xef\xbf\xbdvo"},
      {"/opt/Tavo", "/opt/Tavo"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalized_process_path(c.path), c.normalized) << c.path;
}

TEST(ExecutableIdentity, SamePathByTextOrByCanonicalPath) {
  test::TempDir dir;
  const fs::path real = dir.path() / "opt" / "tavo";
  const fs::path link_dir = dir.path() / "bin";
  fs::create_directories(real.parent_path());
  fs::create_directories(link_dir);
  test::write_file(real, "engine", 0755);
  fs::create_symlink(real, link_dir / "tavo");
  test::write_file(link_dir / "other", "other", 0755);

  EXPECT_TRUE(same_executable_path(real, link_dir / "tavo"));
  EXPECT_TRUE(same_executable_path(link_dir / "tavo", real));
  EXPECT_TRUE(same_executable_path(dir.path() / "opt" / ".." / "opt" / "tavo", real));
  // A replaced executable no longer resolves; its text still matches.
  EXPECT_TRUE(same_executable_path(real.string() + " (deleted)", real));
  // Once the ending is removed the text equals the real path but not the link's. The path as given
  // does not resolve, so the link cannot match by canonical path either.
  EXPECT_FALSE(same_executable_path(real.string() + " (deleted)", link_dir / "tavo"));
  // Both files exist and resolve, but to different places.
  EXPECT_FALSE(same_executable_path(link_dir / "other", real));
  EXPECT_FALSE(same_executable_path(dir.path() / "missing", real));
  // Case matters on Linux.
  EXPECT_FALSE(same_executable_path(dir.path() / "opt" / "TAVO", real));
}

TEST(ExecutableIdentity, ReadsAProcesssExecutable) {
  const auto self = process_executable(static_cast<uint32_t>(::getpid()));
  ASSERT_TRUE(self) << self.error();
  EXPECT_EQ(*self, fs::read_symlink("/proc/self/exe"));

  // The child has been reaped as well as killed, so its /proc entry is gone and the error is the
  // system's text for a missing file.
  const auto gone = process_executable(static_cast<uint32_t>(test::dead_pid()));
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), "No such file or directory");
}

}  // namespace
}  // namespace tavo::engine
