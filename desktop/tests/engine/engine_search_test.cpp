// Where the older engine is looked for, and the PATH entries that count.
#include "engine/engine_search.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::engine {
namespace {

namespace fs = std::filesystem;

// Covers the search for an engine file, from splitting PATH to picking the first match. Only
// absolute PATH entries count, up to 128 of them. The search looks beside the desktop executable,
// then in the home's `.tavo/bin`, then through the PATH entries in order. The fixture builds these
// places in a temporary directory, so no test depends on what the machine has installed.
TEST(EngineSearch, PathEntriesAreTheFirst128AbsoluteOnes) {
  EXPECT_TRUE(absolute_path_entries(nullptr).empty());
  EXPECT_TRUE(absolute_path_entries("").empty());
  // Empty and relative pieces are dropped, and a trailing slash is kept as written.
  EXPECT_EQ(absolute_path_entries("::bin:./x:/usr/bin:/opt/t/:"), (std::vector<fs::path>{"/usr/bin", "/opt/t/"}));

  std::string many = "relative";
  // Each round adds an absolute, an empty and a relative piece. Ending at /p127 shows that the
  // dropped pieces do not use up the limit of 128.
  for (int i = 0; i < 200; ++i) many += ":/p" + std::to_string(i) + "::x";
  const auto entries = absolute_path_entries(many.c_str());
  ASSERT_EQ(entries.size(), 128u);
  EXPECT_EQ(entries.front(), "/p0");
  EXPECT_EQ(entries.back(), "/p127");
}

class EngineSearchPlaces : public ::testing::Test {
 protected:
  fs::path at(const std::string& relative) const { return dir_.path() / relative; }

  // Mode 0644 is deliberate, since a file must be found without its execute bit.
  void engine_at(const std::string& relative) const {
    fs::create_directories(at(relative).parent_path());
    test::write_file(at(relative), "#!/bin/sh\n", 0644);
  }

  // Only names the places. Each test creates the ones it needs, so a missing directory on the list
  // is part of the normal case.
  EnginePlaces places() const {
    return {at("app/tavo-desktop"), at("home"), {at("empty"), at("dir-named-tavo"), at("path-a"), at("path-b")}};
  }

  test::TempDir dir_;
};

// Files are added from the lowest priority to the highest, so each new one has to displace the
// previous answer while that file still exists.
TEST_F(EngineSearchPlaces, FirstRegularFileInSearchOrderWins) {
  fs::create_directories(at("dir-named-tavo/tavo"));
  engine_at("path-b/tavo");
  EXPECT_EQ(find_serve_engine(places()).value(), at("path-b/tavo"));
  engine_at("path-a/tavo");
  EXPECT_EQ(find_serve_engine(places()).value(), at("path-a/tavo"));
  engine_at("home/.tavo/bin/tavo");
  EXPECT_EQ(find_serve_engine(places()).value(), at("home/.tavo/bin/tavo"));
  // A link counts as the file it names; the execute bit plays no part.
  fs::create_directories(at("app"));
  // The answer is the link's own path and not the path-a file it leads to.
  fs::create_symlink(at("path-a/tavo"), at("app/tavo"));
  EXPECT_EQ(find_serve_engine(places()).value(), at("app/tavo"));
}

// A directory called `tavo` and a link to nothing are both passed over, which leaves the error as
// the result.
TEST_F(EngineSearchPlaces, NothingFoundNamesTheInstalledPlace) {
  fs::create_directories(at("dir-named-tavo/tavo"));
  fs::create_directories(at("app"));
  fs::create_symlink(at("missing"), at("app/tavo"));
  const auto found = find_serve_engine(places());
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), "`tavo` not found \u2014 no bundled sidecar, " + at("home/.tavo/bin").string() +
                               " or absolute PATH entry contains it");
}

// The two added entries repeat places already listed first and fifth, so the list must not grow.
// Nothing is created on disk, so candidates are listed whether or not they exist.
TEST_F(EngineSearchPlaces, CandidatesAreEachPlaceOnceInOrder) {
  auto p = places();
  p.path_entries.push_back(at("app"));
  p.path_entries.push_back(at("path-a"));
  EXPECT_EQ(engine_candidates(p),
            (std::vector<fs::path>{at("app/tavo"), at("home/.tavo/bin/tavo"), at("empty/tavo"),
                                   at("dir-named-tavo/tavo"), at("path-a/tavo"), at("path-b/tavo")}));
  EXPECT_EQ(engine_candidates({}), std::vector<fs::path>{});
}

// A directory named `vorlix` does not count, just as with the engine itself.
TEST_F(EngineSearchPlaces, VorlixOnlyBesideTheDesktop) {
  EXPECT_EQ(bundled_vorlix(at("app/tavo-desktop")), std::nullopt);
  engine_at("app/vorlix");
  EXPECT_EQ(bundled_vorlix(at("app/tavo-desktop")), at("app/vorlix"));
  fs::create_directories(at("other/vorlix"));
  EXPECT_EQ(bundled_vorlix(at("other/tavo-desktop")), std::nullopt);
}

}  // namespace
}  // namespace tavo::engine
