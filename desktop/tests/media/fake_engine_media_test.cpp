// The media code against the fake engine over real loopback HTTP.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine_connection.hpp"
#include "media/image_fixtures.hpp"
#include "media/media_commands.hpp"
#include "media/media_scheme.hpp"
#include "support/background_child.hpp"
#include "support/fake_app.hpp"
#include "support/fake_engine_dir.hpp"
#include "support/read_files.hpp"

namespace tavo::media {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kToken = "7e57000000000000000000000000000000000000000000000000000000007e57";
const std::string kPicture = "1111111111111111111111111111111111111111111111111111111111111111";
const std::string kClip = "2222222222222222222222222222222222222222222222222222222222222222";
// One byte over 8 MiB, so the last byte is at offset 8388608 and the clip can't be fetched in a
// single piece of 8 MiB.
constexpr std::size_t kClipSize = 8 * 1024 * 1024 + 1;

// These are the bytes the tests expect from the engine for an item declared only by size. The
// period 251 does not divide a power of two, so a piece that is repeated or put at the wrong
// offset changes the content.
std::string generated(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

class FakeEngineMediaTest : public ::testing::Test, protected test::FakeEngineDir {
 protected:
  // The order matters: the picture and the scenario are written before the engine starts, and the
  // port is known only once the discovery record appears. `remember` comes last, since the media
  // code takes the port and token from there and not from an argument.
  void SetUp() override {
    ASSERT_TRUE(prepare()) << test::built_fake_engine();
    std::ofstream(bin() / "picture.png", std::ios::binary) << picture;
    // The picture is served from a real file, while the clip has just a size and a path. The name
    // suggested for its download comes from that path.
    write_scenario({{"recordToken", kToken},
                    {"media",
                     {{kPicture, {{"type", "image/png"}, {"file", "picture.png"}}},
                      {kClip, {{"type", "video/mp4"}, {"size", kClipSize}, {"path", "/videos/holiday clip.mp4"}}}}}});
    engine_ = serve({"HOME=/nonexistent"});
    const json record = wait_for_record();
    ASSERT_TRUE(record.is_object()) << "no discovery record";
    port_ = record["port"].get<uint16_t>();
    engine::remember(port_, kToken);
  }

  std::vector<json> media_log() const { return log("fake-engine-media.jsonl"); }

  MediaResponse scheme(const std::string& method, const std::string& id, HttpHeaders headers = {}) const {
    return serve_media_request(MediaRequest{method, "tavo-media://localhost/" + id, std::move(headers), true});
  }

  const std::string picture = test::png_image(3, 2);
  std::unique_ptr<test::BackgroundChild> engine_;
  uint16_t port_ = 0;
};

TEST_F(FakeEngineMediaTest, TheSchemeForwardsRangeAndTokenAndReturnsTheHeaders) {
  const MediaResponse part = scheme("GET", kPicture, {{"Range", "bytes=2-5"}});
  EXPECT_EQ(part.status, 206);
  // The whole list is compared, so a missing header, an extra one or a changed order fails the
  // test. The range 2-5 includes both ends, hence a length of 4.
  EXPECT_EQ(part.headers, (HttpHeaders{{"Cache-Control", "no-store"},
                                       {"X-Content-Type-Options", "nosniff"},
                                       {"Access-Control-Allow-Origin", "*"},
                                       {"Content-Type", "image/png"},
                                       {"Content-Length", "4"},
                                       {"Content-Range", "bytes 2-5/" + std::to_string(picture.size())},
                                       {"Accept-Ranges", "bytes"}}));
  EXPECT_EQ(part.body, picture.substr(2, 4));

  const MediaResponse whole = scheme("GET", kPicture);
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body, picture);

  const auto log = media_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["method"], "GET");
  EXPECT_EQ(log[0]["path"], "/workspace-media/" + kPicture);
  EXPECT_EQ(log[0]["range"], "bytes=2-5");
  EXPECT_EQ(log[0]["authorization"], "Bearer " + kToken);
  // A request without a Range header must reach the engine without one too.
  EXPECT_EQ(log[1]["range"], nullptr);
}

TEST_F(FakeEngineMediaTest, ALargeVideoStreamsInPiecesWithinTheBound) {
  const MediaResponse head = scheme("HEAD", kClip);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.headers.back(), (std::pair<std::string, std::string>{"Accept-Ranges", "bytes"}));
  EXPECT_NE(std::find(head.headers.begin(), head.headers.end(),
                      std::pair<std::string, std::string>{"Content-Length", std::to_string(kClipSize)}),
            head.headers.end());
  // HEAD reports the full 8388609 bytes even though a GET for the whole clip is refused.
  EXPECT_TRUE(head.body.empty());

  // Whole, it is one byte over the bound; open-ended, the engine sends 8 MiB.
  EXPECT_EQ(scheme("GET", kClip).status, 404);
  const MediaResponse first = scheme("GET", kClip, {{"Range", "bytes=0-"}});
  EXPECT_EQ(first.status, 206);
  EXPECT_EQ(first.body.size(), kClipSize - 1);
  // Offset 8388608 is the last byte, so an open-ended range from there returns one byte, 8388608 %
  // 251 = 188.
  const MediaResponse rest = scheme("GET", kClip, {{"Range", "bytes=8388608-"}});
  EXPECT_EQ(rest.status, 206);
  EXPECT_EQ(rest.body, std::string(1, static_cast<char>(8388608 % 251)));
}

TEST_F(FakeEngineMediaTest, DownloadFetchesTwoRangesAndSavesAnIdenticalPrivateFile) {
  FakeApp app;
  fs::create_directory(path() / "out");
  // The chosen name ends in `.m4v` while the suggestion ends in `.mp4`, so the save must accept
  // another extension for the same video type.
  app.dialog_answer = {path() / "out" / "holiday clip.m4v"};
  const CommandOutcome done = workspace_media_download_command({&app}, Json{{"id", kClip}});
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(done.value(), true);
  EXPECT_EQ(app.dialog_requests.front().suggested_name, "holiday clip.mp4");

  std::vector<std::string> requests;
  for (const auto& line : media_log()) {
    // The 17 characters cut off are the prefix `/workspace-media/`. A request with no range is
    // shown as "-".
    requests.push_back(line["method"].get<std::string>() + " " + line["path"].get<std::string>().substr(17) + " " +
                       (line["range"].is_null() ? "-" : line["range"].get<std::string>()));
  }
  // The path request supplies the suggested name and HEAD the size. Then come the ranges, whose
  // ends are inclusive: 0 to 8388607 is exactly 8 MiB, and the second holds the single byte left
  // over.
  EXPECT_EQ(requests,
            (std::vector<std::string>{"GET " + kClip + "/path -", "HEAD " + kClip + " -",
                                      "GET " + kClip + " bytes=0-8388607", "GET " + kClip + " bytes=8388608-8388608"}));

  const fs::path saved = path() / "out" / "holiday clip.m4v";
  // EXPECT_TRUE is used with `==` because EXPECT_EQ would print both 8 MiB strings on a mismatch.
  EXPECT_TRUE(test::read_text(saved) == generated(kClipSize));
  struct stat st {};
  ASSERT_EQ(lstat(saved.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A single entry in the directory shows that no staging file was left beside the result.
  EXPECT_EQ(std::distance(fs::directory_iterator(path() / "out"), fs::directory_iterator()), 1);
}

TEST_F(FakeEngineMediaTest, CancellingTheDownloadAnswersFalseWithoutFetchingTheItem) {
  // With no `dialog_answer` set, the fake dialog acts as if the user had cancelled.
  FakeApp app;
  const CommandOutcome done = workspace_media_download_command({&app}, Json{{"id", kClip}});
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(done.value(), false);
  // A download asks for its bytes by range, so a log with no ranges means that none were fetched.
  // Requests made before the dialog are still allowed.
  for (const auto& line : media_log()) EXPECT_TRUE(line["range"].is_null()) << line.dump();
}

TEST_F(FakeEngineMediaTest, AWrongTokenIsRefusedByTheEngine) {
  engine::remember(port_, std::string(64, 'f'));
  EXPECT_EQ(scheme("GET", kPicture).status, 404);
  FakeApp app;
  const CommandOutcome revealed = workspace_media_reveal_command({&app}, Json{{"id", kPicture}});
  ASSERT_FALSE(revealed);
  EXPECT_EQ(revealed.error(), "Media unavailable");
  // The engine's 401 is not passed on: the scheme turns it into 404 and the command into "Media
  // unavailable". This loop has to run before the right token is restored, as later log lines
  // carry other statuses.
  for (const auto& line : media_log()) EXPECT_EQ(line["status"], 401);

  engine::remember(port_, kToken);
  ASSERT_TRUE(workspace_media_reveal_command({&app}, Json{{"id", kPicture}}));
  EXPECT_EQ(app.revealed_paths, std::vector<fs::path>{fs::absolute(bin() / "picture.png")});
}

}  // namespace
}  // namespace tavo::media
