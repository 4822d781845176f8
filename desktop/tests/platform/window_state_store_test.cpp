/*
 * Checks saving and loading of window positions: a round trip with its file modes, damaged input,
 * and a symbolic link where the file should be. Loading reports no errors; what cannot be used is
 * missing from the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/window_state_store.hpp"
#include "support/temp_dir.hpp"

namespace tavo::platform {
namespace {

TEST(WindowStateStore, SavesOwnerOnlyAndReadsBack) {
  test::TempDir dir;
  // The directory does not exist yet, so saving has to create it, with the 0700 mode checked
  // below.
  const auto data = dir.path() / "app";
  SavedWindowStates states{{"main", {-20, 40, 1000, 700, true, true, false, false}}};
  ASSERT_TRUE(save_window_states(data, states).ok());
  EXPECT_EQ(load_window_states(data), states);
  struct stat st {};
  ASSERT_EQ(stat((data / window_state_file_name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(WindowStateStore, BadFilesAndEntriesNeverBlockTheWindow) {
  struct Case {
    std::string text;
    size_t entries;
  };
  // A bad entry is dropped by itself: in the last row "main" survives although "other" is a
  // number. 99999999999 does not fit in 32 bits.
  const std::vector<Case> cases = {
      {"not json", 0},
      {"[1,2]", 0},
      {R"({"main": {"x": 1, "y": 2, "width": 3}})", 0},
      {R"({"main": {"x": 1, "y": 2, "width": -3, "height": 4}})", 0},
      {R"({"main": {"x": 1.5, "y": 2, "width": 3, "height": 4}})", 0},
      {R"({"main": {"x": 99999999999, "y": 2, "width": 3, "height": 4}})", 0},
      {R"({"main": {"x": 1, "y": 2, "width": 3, "height": 4}, "other": 5})", 1},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::ofstream(dir.path() / window_state_file_name) << c.text;
    EXPECT_EQ(load_window_states(dir.path()).size(), c.entries) << c.text;
  }
}

TEST(WindowStateStore, LinkInPlaceOfTheFileIsNotFollowed) {
  test::TempDir dir;
  // The target holds an entry that would load from a regular file, so an empty result shows that
  // the link was refused.
  std::ofstream(dir.path() / "elsewhere.json") << R"({"main": {"x": 1, "y": 2, "width": 3, "height": 4}})";
  std::filesystem::create_symlink(dir.path() / "elsewhere.json", dir.path() / window_state_file_name);
  EXPECT_TRUE(load_window_states(dir.path()).empty());
}

}  // namespace
}  // namespace tavo::platform
