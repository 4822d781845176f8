/*
 * Pins down how a download is tied to its version and its signature: the file name taken from the
 * URL must be the one the signature's comment names, and it must carry the expected version. The
 * name and version helpers are tested alone first, then together through check_artifact_binding().
 */
#include "update/artifact_binding.hpp"

#include <gtest/gtest.h>

namespace tavo::update {
namespace {

TEST(UpdateArtifactBinding, TheVersionStandsInTheNameAsAWhole) {
  const struct {
    std::string name;
    bool carries;
  } cases[] = {
      {"Tavo_1.3.0_amd64.AppImage", true},
      {"Tavo-1.3.0.AppImage", true},
      {"Tavo_v1.3.0.AppImage", true},
      {"1.3.0", true},
      {"Tavo_1.3.0-beta.1_amd64.AppImage", false},
      {"Tavo_1.3.0+build7.AppImage", false},
      {"Tavo_11.3.0.AppImage", false},
      {"Tavo_1.3.0.1.AppImage", false},
      {"Tavo_1.3.01.AppImage", false},
      {"Tavo_1.2.0.AppImage", false},
      {"Tavo.AppImage", false},
  };
  for (const auto& c : cases) EXPECT_EQ(file_name_carries_version(c.name, "1.3.0"), c.carries) << c.name;
}

TEST(UpdateArtifactBinding, TheCommentMustNameTheUrlsFile) {
  const std::string url = "https://releases.example/v1.3.0/Tavo_1.3.0_amd64.AppImage?x=1";
  // The query is dropped and the last path segment kept; the next case shows that percent escapes
  // are decoded, "%20" to a space.
  EXPECT_EQ(artifact_file_name(url), "Tavo_1.3.0_amd64.AppImage");
  EXPECT_EQ(artifact_file_name("https://e.example/a/Tavo%201.3.0.AppImage"), "Tavo 1.3.0.AppImage");
  const struct {
    std::string comment;
    std::string error;
  } cases[] = {
      {"timestamp:1700000000\tfile:Tavo_1.3.0_amd64.AppImage", ""},
      {"timestamp:1700000000\tfile:Tavo_1.3.0_amd64.AppImage\thashed", ""},
      {"file:Tavo_1.3.0_amd64.AppImage", ""},
      {"timestamp:1700000000\tfile:Tavo_1.2.0_amd64.AppImage",
       "the signature does not name the file Tavo_1.3.0_amd64.AppImage"},
      {"timestamp:1700000000\tfile:Tavo_1.3.0_amd64.AppImage.old",
       "the signature does not name the file Tavo_1.3.0_amd64.AppImage"},
      {"tavo release 1.3.0", "the signature does not name the file Tavo_1.3.0_amd64.AppImage"},
      {"", "the signature does not name the file Tavo_1.3.0_amd64.AppImage"},
  };
  for (const auto& c : cases) {
    const auto bound = check_artifact_binding(c.comment, url, "1.3.0");
    // An empty expected error stands for success. The ".old" row shows that the name is compared
    // to its end, not as a prefix.
    EXPECT_EQ(bound.ok() ? "" : bound.error(), c.error) << c.comment;
  }
  // Comment and URL agree here, so only the version check can refuse.
  EXPECT_EQ(check_artifact_binding("file:Tavo.AppImage", "https://e.example/Tavo.AppImage", "1.3.0").error(),
            "the file name Tavo.AppImage does not carry version 1.3.0");
}

}  // namespace
}  // namespace tavo::update
