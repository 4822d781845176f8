/*
 * Checks crash reports from draft to disk and back. A draft is built from cleaned, capped parts
 * and a fingerprint, written as compact JSON to a private file, and read back under limits on size
 * and file type. The file tests work on the pending path of a CrashHome. Expected hashes and JSON
 * are exact, so a change of field order, wording or hash input shows up here.
 */
#include "crash/crash_draft.hpp"

#include <gtest/gtest.h>

#include "crash/pending_report.hpp"
#include "crash_test_support.hpp"
#include "support/read_files.hpp"

namespace tavo::crash {
namespace {

namespace fs = std::filesystem;
using test::CrashHome;

TEST(HexSha256, EachTextIsFollowedByAZeroByte) {
  EXPECT_EQ(hex_sha256({"abc"}), "dc1114cd074914bd872cc1f9a23ec910ea2203bc79779ab2e17da25782a624fc");
  // With no texts nothing is hashed, which gives the SHA-256 of empty input, while one empty text
  // still adds its zero byte.
  EXPECT_EQ(hex_sha256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex_sha256({""}), "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d");
  // Joined plainly, both lists would be abc; the zero byte after each text keeps them apart.
  EXPECT_NE(hex_sha256({"ab", "c"}), hex_sha256({"a", "bc"}));
  // The time is not part of the hash: the report test below uses another time and expects the same
  // fingerprint.
  EXPECT_EQ(unclean_exit_draft(5).fingerprint, "7787ce98e094e8f23004a1e28385f1821832aca04c92c2285d6e27b9606bc9df");
}

TEST(SafeCrashIdentifier, KeepsOnlyAsciiWordCharactersUpTo64) {
  const std::string hundred(100, 'a');
  struct Case {
    std::string value, expected;
  };
  // Characters are dropped first and the length is cut afterwards, which is why 80 spaces before
  // an x still give x. The fallback is used when nothing is left.
  const std::vector<Case> cases = {
      {"Type Error!", "TypeError"},
      {"a.b_c-d/e", "a.b_c-de"},
      {"\xc3\xa9\xc3\xa8\xe4\xb8\xad", "Fallback"},  // only non-ASCII letters
      {"", "Fallback"},
      {hundred, std::string(64, 'a')},
      {std::string(80, ' ') + "x", "x"},
      {"caf\xc3\xa9"
       "Bar",
       "cafBar"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_crash_identifier(c.value, "Fallback"), c.expected) << c.value;
}

TEST(RendererFailureDraft, SanitisesCapsAndFingerprintsTheComponents) {
  const auto empty = renderer_failure_draft("", {}, 7);
  EXPECT_EQ(empty.summary, "Error reached the Tavo renderer recovery boundary");
  EXPECT_TRUE(empty.context.empty());
  EXPECT_EQ(empty.fingerprint, "4a2e57168f23a9080293fa154312d3e85d1a7abf06dcfaf0301ddd95a7fc0c27");

  // Each component is cleaned by itself: the name without ASCII letters becomes Component, and the
  // space in "Side bar" is dropped.
  const auto named = renderer_failure_draft("TypeError", {"Composer", "\xe4\xb8\xad", "Side bar"}, 7);
  EXPECT_EQ(named.context, (std::vector<std::string>{"Composer", "Component", "Sidebar"}));
  EXPECT_EQ(named.fingerprint, "326a99fd1d50dd7bff92c7e683e0f599760a2e056b9a8f89b440535624cd4cb8");

  std::vector<std::string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("C" + std::to_string(i));
  const auto capped = renderer_failure_draft("E", twenty, 7);
  const std::vector<std::string> first12(twenty.begin(), twenty.begin() + 12);
  EXPECT_EQ(capped.context, first12);
  // The cap of 12 applies before hashing, so crashes that differ only from the 13th component on
  // share a fingerprint.
  EXPECT_EQ(capped.fingerprint, renderer_failure_draft("E", first12, 7).fingerprint);
}

TEST(PendingReportFile, WritesCompactJsonInKeyOrderWithMode0600) {
  CrashHome home;
  const auto draft = unclean_exit_draft(1767225600123);
  ASSERT_TRUE(write_private_crash_json(home.pending(), draft).ok());
  // The text is compared byte for byte, so key order and the lack of spaces count.
  EXPECT_EQ(test::read_text(home.pending()),
            R"({"reportVersion":1,"consentVersion":1,"appVersion":"1.2.1","platform":"linux","arch":"x86_64",)"
            R"("kind":"unclean_exit","occurredAtMs":1767225600123,)"
            R"("fingerprint":"7787ce98e094e8f23004a1e28385f1821832aca04c92c2285d6e27b9606bc9df",)"
            R"("summary":"The previous Tavo Desktop run did not close normally","context":[]})");
  // Only the owner may read or write the report, and only the owner may enter its directory.
  EXPECT_EQ(test::mode_of(home.pending()), 0600u);
  EXPECT_EQ(test::mode_of(home.crash_dir()), 0700u);
  auto back = pending_crash_report_at(home.pending());
  ASSERT_TRUE(back.ok()) << back.error();
  // An empty optional never equals a draft, so this also shows that a report was found.
  EXPECT_EQ(back.value(), draft);
  // Nothing but the report is left in the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.crash_dir()), fs::directory_iterator()), 1);
}

TEST(PendingReportFile, ReadsOnlyBoundedRegularFilesWithEveryField) {
  CrashHome home;
  fs::create_directories(home.crash_dir());
  const std::string valid = draft_to_json(renderer_failure_draft("E", {"A"}, 9)).dump();
  // Spaces after the JSON are legal, so padding changes the size alone. The size must be at least
  // that of valid, or the unsigned subtraction wraps round.
  auto padded = [&](std::size_t size) { return valid + std::string(size - valid.size(), ' '); };

  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string expected_error;  // empty: reads
  };
  // 16,384 bytes is the largest size read. The version number is not judged, so 7 passes. The
  // repeated key is spliced into the text in place of the closing brace, because a parsed object
  // holds each key once.
  const std::vector<Case> cases = {
      {"16384 bytes", [&](const fs::path& p) { test::write_bytes(p, padded(16384)); }, ""},
      {"extra key ignored, even a 7",
       [&](const fs::path& p) {
         auto doc = nlohmann::ordered_json::parse(valid);
         doc["reportVersion"] = 7;
         doc["extra"] = true;
         test::write_bytes(p, doc.dump());
       },
       ""},
      {"16385 bytes", [&](const fs::path& p) { test::write_bytes(p, padded(16385)); },
       "pending crash report is not a bounded regular file"},
      {"link",
       [&](const fs::path& p) {
         test::write_bytes(p.parent_path() / "real.json", valid);
         fs::create_symlink(p.parent_path() / "real.json", p);
       },
       "pending crash report is not a bounded regular file"},
      {"directory", [&](const fs::path& p) { fs::create_directory(p); },
       "pending crash report is not a bounded regular file"},
      {"no context",
       [&](const fs::path& p) {
         auto doc = nlohmann::ordered_json::parse(valid);
         doc.erase("context");
         test::write_bytes(p, doc.dump());
       },
       "parse pending crash report: missing field `context`"},
      {"repeated key",
       [&](const fs::path& p) { test::write_bytes(p, valid.substr(0, valid.size() - 1) + R"(,"kind":"x"})"); },
       "parse pending crash report: duplicate field `kind`"},
      {"negative time",
       [&](const fs::path& p) {
         auto doc = nlohmann::ordered_json::parse(valid);
         doc["occurredAtMs"] = -1;
         test::write_bytes(p, doc.dump());
       },
       "parse pending crash report: invalid value -1 for field `occurredAtMs`, expected u64"},
  };
  for (const auto& c : cases) {
    // The rows leave files, a link or a directory at the same path, so it is cleared before each
    // one. For a link only the link itself goes.
    fs::remove_all(home.pending());
    c.make(home.pending());
    auto read = pending_crash_report_at(home.pending());
    if (c.expected_error.empty()) {
      ASSERT_TRUE(read.ok()) << c.name << ": " << read.error();
      EXPECT_TRUE(read->has_value()) << c.name;
    } else {
      ASSERT_FALSE(read.ok()) << c.name;
      EXPECT_EQ(read.error(), c.expected_error) << c.name;
    }
  }
  fs::remove_all(home.pending());
  // The comma operator makes the write happen before the read.
  auto trailing = (test::write_bytes(home.pending(), valid + " x"), pending_crash_report_at(home.pending()));
  ASSERT_FALSE(trailing.ok());
  EXPECT_TRUE(trailing.error().starts_with("parse pending crash report: ")) << trailing.error();
}

TEST(PendingReportFile, AFailedWriteKeepsTheEarlierReport) {
  CrashHome home;
  ASSERT_TRUE(write_private_crash_json(home.pending(), unclean_exit_draft(1)).ok());
  const auto before = test::read_text(home.pending());

  auto big = renderer_failure_draft("E", {}, 2);
  // The summary alone, at 17,000 characters, exceeds the 16,384 bytes that the reader accepts.
  big.summary = std::string(17000, 's');
  auto too_big = write_private_crash_json(home.pending(), big);
  ASSERT_FALSE(too_big.ok());
  EXPECT_EQ(too_big.error(), "crash report exceeds the local size limit");
  EXPECT_EQ(test::read_text(home.pending()), before);

  // A leftover staging file of an earlier attempt does not disturb a write.
  test::write_bytes(home.crash_dir() / ".crash-report-1-1.tmp", "old");
  ASSERT_TRUE(write_private_crash_json(home.pending(), renderer_failure_draft("E", {}, 3)).ok());
  // A write must not remove a staging file that it did not make.
  EXPECT_TRUE(fs::exists(home.crash_dir() / ".crash-report-1-1.tmp"));
}

TEST(IsoUtcText, MatchesTheFrontEndsTimestamps) {
  EXPECT_EQ(iso_utc_text(1767225600123), "2026-01-01T00:00:00.123Z");
  EXPECT_EQ(iso_utc_text(0), "1970-01-01T00:00:00.000Z");
  // Past year 9999 the year gets a sign and six digits, as JavaScript's toISOString writes it.
  EXPECT_EQ(iso_utc_text(253402300800000), "+010000-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace tavo::crash
