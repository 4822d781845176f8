/*
 * Checks how a Node.js runtime is found: candidate paths are listed in a fixed order, probed for
 * their version, and one is selected. The runtimes are shell scripts in a temporary directory that
 * print a chosen version and log each run, so a test can tell which file won and how often it was
 * started. A version 22 runtime beats older usable ones wherever it stands in the list; without
 * one, the first usable older runtime is taken.
 */
#include "panels/node_runtime.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace tavo::panels {
namespace {

namespace fs = std::filesystem;

// A stand-in runtime: prints `output` and exits with `code`, after
// `delay` seconds; each run is logged beside it.
void fake_node(const fs::path& path, const std::string& output, int code = 0, int delay = 0) {
  fs::create_directories(path.parent_path());
  // The log line is written before the delay and the exit code, so slow and failing runs are
  // counted too. `output` becomes the printf format inside single quotes, so it must contain no
  // quote or percent sign.
  std::ofstream(path) << "#!/bin/sh\necho run >> '" << path.native() << ".log'\n"
                      << (delay ? "sleep " + std::to_string(delay) + "\n" : "") << "printf '" << output << "'\nexit "
                      << code << "\n";
  fs::permissions(path, fs::perms::owner_all);
}

// A missing log gives 0, because the first getline fails at once.
int runs_of(const fs::path& path) {
  std::ifstream log(path.native() + ".log");
  int count = 0;
  for (std::string line; std::getline(log, line);) ++count;
  return count;
}

struct NodeSearch : ::testing::Test {
  test::TempDir temp;
  // Members are initialised in the order they are declared, so `temp` has to stay above the paths
  // built from it.
  fs::path home = temp.path() / "home";
  fs::path system = temp.path() / "usr/bin/node";
  std::vector<fs::path> system_places() const { return {temp.path() / "opt/node", system}; }
  // Leaving `path` out means no PATH directories are searched, which keeps the machine's own
  // Node.js out of the result.
  Result<fs::path> select(const std::optional<std::string>& path = std::nullopt) const {
    return select_node_runtime(home, path, system_places());
  }
};

TEST_F(NodeSearch, ListsThePlacesInOrder) {
  // The expected list has the version directories in descending text order, not by number:
  // "v9.0.0" comes before "v22.1.0" because 9 sorts after 2. Only the directories exist here, so
  // listing does not need the binary to be there.
  fs::create_directories(home / ".nvm/versions/node/v9.0.0");
  fs::create_directories(home / ".nvm/versions/node/v22.1.0");
  fs::create_directories(home / ".fnm/node-versions/v20.11.1");
  fs::create_directories(home / ".fnm/node-versions/v18.20.4");
  // "rel" is not absolute and yields no candidate.
  const auto candidates = node_runtime_candidates(home, "/a::rel:/b", system_places());
  const std::vector<fs::path> expected = {
      home / ".volta/bin/node",
      home / ".local/share/mise/shims/node",
      home / ".asdf/shims/node",
      home / ".nvm/versions/node/v9.0.0/bin/node",
      home / ".nvm/versions/node/v22.1.0/bin/node",
      home / ".fnm/node-versions/v20.11.1/installation/bin/node",
      home / ".fnm/node-versions/v18.20.4/installation/bin/node",
      "/a/node",
      "/b/node",
      temp.path() / "opt/node",
      system,
  };
  EXPECT_EQ(candidates, expected);
}

TEST_F(NodeSearch, TakesAtMost128PathDirectories) {
  std::string path = "relative";
  for (int i = 0; i < 130; ++i) path += ":/d" + std::to_string(i);
  const auto candidates = node_runtime_candidates(home, path, {});
  // The 3 are the fixed places under home, listed even when absent. The relative entry uses up
  // none of the 128 slots, so /d0 to /d127 remain and /d128 and /d129 are dropped.
  ASSERT_EQ(candidates.size(), 3u + 128u);
  EXPECT_EQ(candidates.back(), "/d127/node");
}

TEST(NodeVersion, ReadsTheMajorVersion) {
  // Surrounding newlines are ignored, a lowercase v is required, and the number must end at a dot
  // or at the end of the text. A plus sign is accepted, while 4294967296 is 2^32, one more than
  // uint32_t can hold.
  const std::vector<std::pair<std::string, std::optional<uint32_t>>> cases = {{"v22.1.0", 22},
                                                                              {"\nv22.1.0\n", 22},
                                                                              {"v22", 22},
                                                                              {"v+20.1", 20},
                                                                              {"22.1.0", std::nullopt},
                                                                              {"v.22", std::nullopt},
                                                                              {"V22.1", std::nullopt},
                                                                              {"v4294967296.0", std::nullopt},
                                                                              {"v22x.1", std::nullopt},
                                                                              {"", std::nullopt}};
  for (const auto& [text, major] : cases) EXPECT_EQ(node_major_version(text), major) << text;
}

TEST_F(NodeSearch, ChoosesTheFirstCurrentRuntimeElseTheFirstFallback) {
  EXPECT_EQ(select().error(), node_runtime_missing);

  fake_node(system, "v20.11.1\n");
  EXPECT_EQ(*select(), system);

  // Version 20 now stands earlier in the list, yet the 22 behind it wins.
  fake_node(home / ".volta/bin/node", "v20.11.1\n");
  fake_node(system, "v22.3.0\n");
  EXPECT_EQ(*select(), system);

  // With no 22 present, position decides and not the higher version: 18 comes before 21 in the
  // list and is taken.
  fake_node(home / ".volta/bin/node", "v18.0.0\n");
  fake_node(home / ".asdf/shims/node", "v21.0.0\n");
  fake_node(system, "v16.20.2\n");
  EXPECT_EQ(*select(), home / ".volta/bin/node");
}

TEST_F(NodeSearch, SkipsOldFailingAndSlowRuntimes) {
  // One runtime for each reason to be skipped: too old, a non-zero exit despite a good version,
  // and an answer delayed by 5 seconds.
  fake_node(home / ".volta/bin/node", "v16.20.2\n");
  fake_node(home / ".local/share/mise/shims/node", "v22.1.0\n", 1);
  fake_node(home / ".asdf/shims/node", "v22.1.0\n", 0, 5);
  EXPECT_EQ(select().error(), node_runtime_missing);

  fake_node(home / ".nvm/versions/node/v9.0.0/bin/node", "v9.0.0");
  fake_node(home / ".nvm/versions/node/v22.1.0/bin/node", "v22.1.0");
  EXPECT_EQ(*select(), home / ".nvm/versions/node/v22.1.0/bin/node");
  // The v9 directory is listed before v22, so one logged run shows it was tried and rejected
  // before the search moved on.
  EXPECT_EQ(runs_of(home / ".nvm/versions/node/v9.0.0/bin/node"), 1);
}

TEST_F(NodeSearch, ProbesEachFileOnceHoweverItIsReached) {
  // Version 20 is only a fallback, so the search has to go on past the link to the system place,
  // which is the same file. The answer keeps the path as first listed, not the link's target.
  fake_node(system, "v20.0.0\n");
  fs::create_directories(temp.path() / "linked");
  fs::create_symlink(system, temp.path() / "linked/node");
  EXPECT_EQ(*select((temp.path() / "linked").native()), temp.path() / "linked/node");
  EXPECT_EQ(runs_of(system), 1);
}

TEST_F(NodeSearch, ARelativeHomeGivesNoHomeCandidates) {
  const auto old = fs::current_path();
  // From here the relative path would really lead to a working runtime, so the error comes from
  // the relative home alone. The working directory belongs to the whole process and is put back
  // afterwards.
  fs::current_path(temp.path());
  fake_node("rel/.volta/bin/node", "v22.0.0\n");
  EXPECT_EQ(select_node_runtime("rel", std::nullopt, {}).error(), node_runtime_missing);
  fs::current_path(old);
}

}  // namespace
}  // namespace tavo::panels
