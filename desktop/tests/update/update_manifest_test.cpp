/*
 * Checks how manifest text becomes a parsed update and when that counts as newer than the running
 * version. Tests start from one valid manifest, change it through manifest_with and pass the
 * dumped text to parse_update_manifest, so each bad case differs from a good manifest in one
 * place. Text that manifest_with cannot produce is written out by hand.
 */
#include <gtest/gtest.h>

#include "update/update_manifest.hpp"

namespace tavo::update {
namespace {

nlohmann::json manifest_with(const nlohmann::json& changes) {
  // The two platforms have different urls and signatures, so a parser that took the wrong entry
  // would be noticed.
  nlohmann::json manifest = {
      {"version", "1.3.0"},
      {"notes", "Faster start"},
      {"pub_date", "2024-05-01T09:04:07.25Z"},
      {"platforms",
       {{"darwin-aarch64", {{"url", "https://example.com/Tavo.app.tar.gz"}, {"signature", "c2ln"}}},
        {"linux-x86_64", {{"url", "https://example.com/Tavo.AppImage"}, {"signature", "c2lnbmF0dXJl"}}}}},
  };
  // Merge patch goes into nested objects and treats null as removal:
  // {"platforms":{"linux-x86_64":{"url":null}}} drops that url and keeps its signature and the
  // darwin entry.
  manifest.merge_patch(changes);
  return manifest;
}

TEST(UpdateManifest, ReadsTheLinuxEntryAndOptionalFields) {
  auto parsed = parse_update_manifest(manifest_with({{"version", "v1.3.0-rc.2"}}).dump());
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->version, "1.3.0-rc.2");
  EXPECT_EQ(parsed->notes, "Faster start");
  ASSERT_TRUE(parsed->pub_date.has_value());
  EXPECT_EQ(format_update_date(*parsed->pub_date), "2024-05-01 9:04:07.25 +00:00:00");
  EXPECT_EQ(parsed->url, "https://example.com/Tavo.AppImage");
  EXPECT_EQ(parsed->signature, "c2lnbmF0dXJl");

  // The nulls remove both keys here, so this covers absent fields; real null values need the
  // literal text below.
  auto bare = parse_update_manifest(manifest_with({{"notes", nullptr}, {"pub_date", nullptr}}).dump());
  ASSERT_TRUE(bare.ok()) << bare.error();
  EXPECT_FALSE(bare->notes.has_value());
  EXPECT_FALSE(bare->pub_date.has_value());
  auto explicit_null = parse_update_manifest(R"({"version":"1.3.0","notes":null,"pub_date":null,
      "platforms":{"linux-x86_64":{"url":"https://e.com/a","signature":"s"}}})");
  ASSERT_TRUE(explicit_null.ok()) << explicit_null.error();
  EXPECT_FALSE(explicit_null->notes.has_value());
  EXPECT_EQ(explicit_null->raw.dump(), R"({"version":"1.3.0","notes":null,"pub_date":null,)"
                                       R"("platforms":{"linux-x86_64":{"url":"https://e.com/a","signature":"s"}}})")
      << "the manifest is kept as received, keys in order";
}

TEST(UpdateManifest, RefusesBadManifestsWithClearMessages) {
  struct Case {
    std::string text;
    std::string error;
  };
  const auto with = [](const nlohmann::json& changes) { return manifest_with(changes).dump(); };
  // Rows that patch with null test a missing key, the others a value of the wrong type or form.
  // The two url rows show that plain HTTP and a relative name get the same refusal.
  const Case cases[] = {
      {"not json", "update manifest is not valid JSON"},
      {"", "update manifest is not valid JSON"},
      {"[1]", "update manifest is not a JSON object"},
      // Small enough to download, deep enough to overflow the stack when copied.
      {std::string(500000, '[') + std::string(500000, ']'), "update manifest nests too deeply"},
      {with({{"version", nullptr}}), "update manifest root has no \"version\" string"},
      {with({{"version", 1}}), "update manifest root has no \"version\" string"},
      {with({{"version", "1.3"}}), "update manifest version \"1.3\" is not a semantic version"},
      {with({{"notes", 5}}), "update manifest field \"notes\" must be a string"},
      {with({{"pub_date", "yesterday"}}), "update manifest pub_date \"yesterday\" is not an RFC 3339 date"},
      {with({{"platforms", nullptr}}), "update manifest has no \"platforms\" object"},
      {with({{"platforms", "linux-x86_64"}}), "update manifest has no \"platforms\" object"},
      {with({{"platforms", {{"linux-x86_64", nullptr}}}}), "update manifest has no \"linux-x86_64\" platform"},
      {with({{"platforms", {{"linux-x86_64", "x"}}}}), "update manifest platform \"linux-x86_64\" is not an object"},
      {with({{"platforms", {{"linux-x86_64", {{"url", nullptr}}}}}}),
       "update manifest platform \"linux-x86_64\" has no \"url\" string"},
      {with({{"platforms", {{"linux-x86_64", {{"url", "http://example.com/Tavo.AppImage"}}}}}}),
       "update manifest url \"http://example.com/Tavo.AppImage\" is not an HTTPS address"},
      {with({{"platforms", {{"linux-x86_64", {{"url", "Tavo.AppImage"}}}}}}),
       "update manifest url \"Tavo.AppImage\" is not an HTTPS address"},
      {with({{"platforms", {{"linux-x86_64", {{"signature", nullptr}}}}}}),
       "update manifest platform \"linux-x86_64\" has no \"signature\" string"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_update_manifest(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    // The whole message is compared, so any change of wording in the parser has to be made here
    // too.
    EXPECT_EQ(parsed.error(), c.error) << c.text;
  }
}

TEST(UpdateManifest, OnlyAStrictlyNewerReleaseIsAnUpdate) {
  const auto current = parse_semantic_version("1.2.1").value();
  // Semantic version precedence decides: 2.0.0-alpha is a prerelease but of a higher version,
  // 1.2.1-rc.9 comes before 1.2.1, and the build part in 1.2.1+hotfix does not count, which leaves
  // it equal and so not newer.
  const std::pair<const char*, bool> cases[] = {
      {"1.2.2", true},   {"v1.3.0", true},        {"2.0.0-alpha", true}, {"1.2.1", false},
      {"v1.2.1", false}, {"1.2.1+hotfix", false}, {"1.2.1-rc.9", false}, {"1.2.0", false},
  };
  for (const auto& [version, newer] : cases) {
    auto parsed = parse_update_manifest(manifest_with({{"version", version}}).dump());
    ASSERT_TRUE(parsed.ok()) << version;
    EXPECT_EQ(is_newer(*parsed, current), newer) << version;
  }
}

}  // namespace
}  // namespace tavo::update
