// Which home the Workspace Core may read older data from, for normal builds
// and for isolated candidates with an explicit fixture source.
#include "engine/legacy_source.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>

#include "engine_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;
using test::make_dir;
using test::write_file;

// Checks which home legacy_source_home answers, and with what message it refuses. A normal build
// gets the account home whatever source is named. An isolated candidate must name a private,
// marked directory without links, inside TMPDIR and apart from the account home. make_fixture
// builds a source that passes, and the refusal tests spoil one property at a time, so each message
// can be traced to its rule. The fixture class points TMPDIR at the test's own directory first, as
// otherwise even a good source would lie outside it.
const std::string good_marker = R"({"schemaVersion":1,"kind":"synthetic-source"})";

// A private fixture carrying `marker` as its fixture marker.
fs::path make_fixture(const fs::path& dir, const std::string& marker = good_marker, mode_t marker_dir_mode = 0700) {
  const fs::path fixture = dir / "fixture";
  // `marker_dir_mode` reaches only the inner .tavo directory. The fixture itself is made private
  // by the next call, so a wrong inner mode is reported as the data directory's fault and not the
  // source's.
  make_dir(fixture / ".tavo", marker_dir_mode);
  make_dir(fixture);
  write_file(fixture / ".tavo" / "local-inheritance-fixture-v1.json", marker);
  return fixture;
}

// Runs with TMPDIR pointing at the test's own private directory.
class LegacySourceTest : public ::testing::Test {
 protected:
  void SetUp() override { env_.set("TMPDIR", dir_.path().string()); }
  const fs::path& dir() const { return dir_.path(); }
  // Need not exist: a normal build returns it unchecked, and the accepted fixtures pass beside it.
  const fs::path account_home = "/nonexistent-account-home";

 private:
  test::TempDir dir_;
  test::ScopedEnv env_;
};

TEST_F(LegacySourceTest, NormalBuildAnswersTheAccountHomeWhateverTheSource) {
  // No source, a missing one and an empty path: a normal build looks at none of them, so none can
  // cause an error.
  for (const auto& source : std::vector<std::optional<fs::path>>{std::nullopt, fs::path("/missing"), fs::path("")}) {
    auto home = legacy_source_home(account_home, false, source);
    ASSERT_TRUE(home.ok()) << home.error();
    EXPECT_EQ(*home, account_home);
  }
}

TEST_F(LegacySourceTest, IsolatedCandidateAcceptsAPrivateTemporaryFixture) {
  const fs::path fixture = make_fixture(dir());
  auto home = legacy_source_home(account_home, true, fixture);
  ASSERT_TRUE(home.ok()) << home.error();
  EXPECT_EQ(*home, fixture);
}

TEST_F(LegacySourceTest, MarkerWithExtraKeysPasses) {
  // The marker is judged by its two required values after parsing, so other keys and a different
  // order do no harm.
  const fs::path fixture =
      make_fixture(dir(), R"({"kind":"synthetic-source","note":[1,2],"schemaVersion":1,"x":null})");
  EXPECT_TRUE(legacy_source_home(account_home, true, fixture).ok());
}

struct SourceCase {
  std::string name;
  // A function and not a path, because the source has to be built inside the test's own directory,
  // which does not exist yet when the cases are listed.
  std::function<std::optional<fs::path>(const fs::path& dir)> source;
  std::string message;
};

std::vector<SourceCase> refused_sources() {
  const std::string marker_required = "Candidate legacy source fixture marker required";
  auto with_marker = [](std::string marker) {
    // Captures the marker by value, since the function runs long after with_marker has returned.
    return [marker](const fs::path& d) -> std::optional<fs::path> { return make_fixture(d, marker); };
  };
  // The marker's version must be the integer 1: 1.0 parses as a floating-point number and "1" as a
  // string, and both are refused. Text that is not JSON has its own message, while valid JSON of
  // the wrong shape gets `marker_required`.
  return {
      {"NoExplicitSource", [](const fs::path&) { return std::nullopt; },
       "Isolated candidate requires an explicit legacy fixture source"},
      {"MissingSource", [](const fs::path& d) { return d / "none"; }, "Workspace Dev directory unavailable"},
      {"OpenSource",
       [](const fs::path& d) {
         auto f = make_fixture(d);
         ::chmod(f.c_str(), 0755);
         return f;
       },
       "Workspace Dev directories must be owned by this user with mode 0700"},
      {"LinkedSource",
       [](const fs::path& d) {
         // The link's target is a fixture that would pass, so only the link can be the reason for
         // the refusal.
         fs::create_directory_symlink(make_fixture(d), d / "link");
         return d / "link";
       },
       "Workspace Dev requires canonical non-symlink directories"},
      {"MissingMarker",
       [](const fs::path& d) {
         // Everything is in place but the marker file. The message speaks of serve discovery
         // because the marker is read with the same checks as that record.
         make_dir(d / "fixture" / ".tavo");
         make_dir(d / "fixture");
         return d / "fixture";
       },
       "inspect serve discovery: No such file or directory"},
      {"OpenMarkerDirectory", [](const fs::path& d) { return make_fixture(d, good_marker, 0755); },
       "Tavo data directory must be owned by this user with mode 0700"},
      {"MarkerNotJson", with_marker("schemaVersion=1"), "Invalid candidate legacy source fixture marker"},
      {"MarkerVersionWithFraction", with_marker(R"({"schemaVersion":1.0,"kind":"synthetic-source"})"), marker_required},
      {"MarkerVersionAsString", with_marker(R"({"schemaVersion":"1","kind":"synthetic-source"})"), marker_required},
      {"MarkerOtherKind", with_marker(R"({"schemaVersion":1,"kind":"synthetic"})"), marker_required},
      {"MarkerWithoutKind", with_marker(R"({"schemaVersion":1})"), marker_required},
      {"MarkerNotAnObject", with_marker(R"([1,"synthetic-source"])"), marker_required},
  };
}

class RefusedSourceTest : public LegacySourceTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(RefusedSourceTest, IsRefusedWithItsMessage) {
  const auto& c = GetParam();
  // The source is built here, after SetUp has set TMPDIR, so it lies inside the temporary root and
  // is refused for its own defect.
  auto home = legacy_source_home(account_home, true, c.source(dir()));
  ASSERT_FALSE(home.ok());
  EXPECT_EQ(home.error(), c.message);
}

// Names each test after its case, so the names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sources, RefusedSourceTest, ::testing::ValuesIn(refused_sources()),
                         [](const auto& info) { return info.param.name; });

TEST_F(LegacySourceTest, SourceEqualToTheAccountHomeIsRefused) {
  const fs::path fixture = make_fixture(dir());
  // Appending "" adds a trailing slash, so the two paths differ as written but mean the same
  // directory. The comparison must not be misled by that.
  auto home = legacy_source_home(fixture / "", true, fixture);
  ASSERT_FALSE(home.ok());
  EXPECT_EQ(home.error(), "Candidate legacy source must be a private temporary fixture");
}

TEST_F(LegacySourceTest, OpenAccountHomeFailsTheDirectoryTestFirst) {
  const fs::path fixture = make_fixture(dir());
  ::chmod(fixture.c_str(), 0755);
  // This source breaks two rules, being open and equal to the account home. The message fixes the
  // order: the directory's mode is tested first.
  auto home = legacy_source_home(fixture, true, fixture);
  ASSERT_FALSE(home.ok());
  EXPECT_EQ(home.error(), "Workspace Dev directories must be owned by this user with mode 0700");
}

TEST_F(LegacySourceTest, SourceOutsideTheTemporaryDirectoryIsRefused) {
  const fs::path fixture = make_fixture(dir());
  // The fixture stays valid and private. Only TMPDIR moves to another directory, which is enough
  // to put the source outside.
  test::TempDir other_tmp;
  ::setenv("TMPDIR", other_tmp.path().c_str(), 1);
  auto home = legacy_source_home(account_home, true, fixture);
  ASSERT_FALSE(home.ok());
  EXPECT_EQ(home.error(), "Candidate legacy source must be a private temporary fixture");
}

TEST_F(LegacySourceTest, MissingTemporaryDirectoryCannotBeVerified) {
  const fs::path fixture = make_fixture(dir());
  ::setenv("TMPDIR", (dir() / "missing").c_str(), 1);
  // When the temporary root cannot be resolved, nothing can be shown to lie inside it, so the
  // answer is a refusal with a message of its own.
  auto home = legacy_source_home(account_home, true, fixture);
  ASSERT_FALSE(home.ok());
  EXPECT_EQ(home.error(), "Cannot verify candidate fixture root");
}

TEST_F(LegacySourceTest, TemporaryDirectoryItselfCounts) {
  make_dir(dir() / ".tavo");
  write_file(dir() / ".tavo" / "local-inheritance-fixture-v1.json", good_marker);
  // The source is the root itself and not a directory below it, so the containment test must
  // include equality.
  auto home = legacy_source_home(account_home, true, dir());
  ASSERT_TRUE(home.ok()) << home.error();
}

}  // namespace
}  // namespace tavo::engine
