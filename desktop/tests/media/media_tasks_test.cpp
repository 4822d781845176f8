// Download, open, reveal and export against a scripted engine on loopback.
#include "media/media_tasks.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine_connection.hpp"
#include "media/canned_http_server.hpp"
#include "support/fake_app.hpp"
#include "support/read_files.hpp"
#include "support/temp_dir.hpp"

namespace tavo::media {
namespace {

namespace fs = std::filesystem;
using test::http_answer;
using test::read_text;

const std::string kId = "feedfacefeedfacefeedfacefeedfacefeedfacefeedfacefeedfacefeedface";
const std::string kToken = "0000000000000000000000000000000000000000000000000000000000000001";

// The path goes through the JSON writer, so quotes and backslashes in it are escaped correctly.
std::string path_reply(const std::string& path) {
  return http_answer(200, {{"Content-Type", "application/json"}}, nlohmann::json{{"path", path}}.dump());
}

// An engine holding one item, each of whose answers a test may replace.
struct ScriptedEngine {
  // Ten bytes, so the whole item is the range 0-9 with a total of 10. The literal ranges in the
  // tests below rely on this size.
  std::string bytes = "0123456789";
  std::string type = "image/png";
  std::string path = path_reply("/data/media/cat.png");
  // When set, this is sent word for word in reply to HEAD. Otherwise the reply is built from type
  // and the size of bytes.
  std::optional<std::string> head;
  // Answers one part; the default answers it correctly.
  std::function<std::string(std::uint64_t start, std::uint64_t end)> part;

  // The order of the checks matters: a path request is also a GET and must be picked out first,
  // then HEAD, and whatever is left is taken to be a request for a part. The blank after /path
  // makes it match just at the end of the address.
  std::string answer(const std::string& request) const {
    const std::string line = request.substr(0, request.find("\r\n"));
    if (line.find("/path ") != std::string::npos) return path;
    if (line.rfind("HEAD ", 0) == 0) {
      if (head) return *head;
      return http_answer(200, {{"Content-Type", type}, {"Content-Length", std::to_string(bytes.size())}});
    }
    const std::string range = test::request_header(request, "Range");
    const auto dash = range.find('-');
    // For bytes=0-9 the dash is at index 7, so substr(6, 1) gives 0 and the rest after the dash
    // gives 9. Both ends must be present: an open range such as bytes=5- leaves an empty text, and
    // stoull throws on that.
    const std::uint64_t start = std::stoull(range.substr(6, dash - 6));
    const std::uint64_t end = std::stoull(range.substr(dash + 1));
    if (part) return part(start, end);
    // The end of a range is inclusive, hence the + 1: 0-9 is ten bytes.
    return http_answer(
        206,
        {{"Content-Type", type}, {"Content-Range", "bytes " + range.substr(6) + "/" + std::to_string(bytes.size())}},
        bytes.substr(start, end - start + 1));
  }
};

class MediaTasksTest : public ::testing::Test {
 protected:
  // Starts a fresh server with an empty request log and makes it the one the commands will find.
  // The handler reads engine at the time of each request, so a change made after this call still
  // takes effect. Tests that count requests per case call it again for each case.
  void serve() {
    server_ =
        std::make_unique<test::CannedHttpServer>([this](const std::string& request) { return engine.answer(request); });
    engine::remember(server_->port(), kToken);
  }

  // Shortens each request to its method and address, with the Range value behind it if there is
  // one, for example GET /workspace-media/<id> bytes=0-9. Whole conversations can then be compared
  // as lists.
  std::vector<std::string> request_lines() const {
    std::vector<std::string> lines;
    for (const auto& request : server_->requests()) {
      std::string line = request.substr(0, request.find(" HTTP/1.1"));
      const std::string range = test::request_header(request, "Range");
      if (!range.empty()) line += " " + range;
      lines.push_back(line);
    }
    return lines;
  }

  fs::path dir() const { return temp_.path(); }

  ScriptedEngine engine;
  FakeApp app;
  test::TempDir temp_;
  // Declared last so that it is destroyed first: its handler uses engine through this.
  std::unique_ptr<test::CannedHttpServer> server_;
};

// A download learns the path, then type and size, then asks the user, and fetches bytes only after
// that. The item is small enough to come as one part.
TEST_F(MediaTasksTest, DownloadAsksPathHeadDialogThenOnePartAndSaves) {
  serve();
  app.dialog_answer = {dir() / "saved.PNG"};
  const auto done = workspace_media_download(&app, kId);
  ASSERT_TRUE(done) << done.error();
  EXPECT_TRUE(done.value());

  const std::string item = "/workspace-media/" + kId;
  EXPECT_EQ(request_lines(),
            (std::vector<std::string>{"GET " + item + "/path", "HEAD " + item, "GET " + item + " bytes=0-9"}));
  ASSERT_EQ(app.dialog_requests.size(), 1u);
  // The suggested name is the last piece of the engine's path, and the filter comes from the media
  // type. The name the user picked, with its upper case ending, is kept as it is.
  EXPECT_EQ(app.dialog_requests.front().suggested_name, "cat.png");
  EXPECT_EQ(app.dialog_requests.front().filters.front().extensions, std::vector<std::string>{"png"});
  EXPECT_EQ(read_text(dir() / "saved.PNG"), engine.bytes);
  // lstat does not follow links, so this looks at the saved entry itself. The mask 07777 takes in
  // the special bits too, so the mode must be exactly 0600.
  struct stat st {};
  ASSERT_EQ(lstat((dir() / "saved.PNG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// dialog_answer is left empty, which stands for a cancelled dialog. That is a success with the
// value false, not an error. The type is image/jpeg while the path still ends in cat.png, so the
// filter is seen to follow the type and not the name.
TEST_F(MediaTasksTest, CancellingTheDialogAnswersFalseBeforeAnyPart) {
  engine.type = "image/jpeg";
  serve();
  const auto done = workspace_media_download(&app, kId);
  ASSERT_TRUE(done);
  EXPECT_FALSE(done.value());
  EXPECT_EQ(request_lines().size(), 2u);
  EXPECT_EQ(app.dialog_requests.front().filters.front().extensions, (std::vector<std::string>{"jpg", "jpeg"}));
}

TEST_F(MediaTasksTest, AnyPartNotExactlyAsAskedFailsAndWritesNothing) {
  struct Case {
    std::string name;
    std::function<std::string(std::uint64_t, std::uint64_t)> part;
  };
  const std::string bytes = "0123456789";
  // The HEAD reply stays correct throughout, so each download gets past the dialog and fails on
  // the part. Content-Range is compared as exact text, down to a doubled blank. In the short row
  // the header promises 10 bytes and 9 arrive.
  const std::vector<Case> cases = {
      {"200 instead of 206",
       [&](auto, auto) {
         return http_answer(200, {{"Content-Type", "image/png"}}, bytes);
       }},
      {"an extra blank in Content-Range",
       [&](auto, auto) {
         return http_answer(206, {{"Content-Type", "image/png"}, {"Content-Range", "bytes  0-9/10"}}, bytes);
       }},
      {"another total",
       [&](auto, auto) {
         return http_answer(206, {{"Content-Type", "image/png"}, {"Content-Range", "bytes 0-9/11"}}, bytes);
       }},
      {"one byte too few",
       [&](auto, auto) {
         return http_answer(206, {{"Content-Type", "image/png"}, {"Content-Range", "bytes 0-9/10"}}, bytes.substr(1));
       }},
      {"the type in another case",
       [&](auto, auto) {
         return http_answer(206, {{"Content-Type", "image/PNG"}, {"Content-Range", "bytes 0-9/10"}}, bytes);
       }},
      {"no type",
       [&](auto, auto) {
         return http_answer(206, {{"Content-Range", "bytes 0-9/10"}}, bytes);
       }},
  };
  for (const auto& c : cases) {
    engine.part = c.part;
    serve();
    app.dialog_answer = {dir() / "x.png"};
    const auto done = workspace_media_download(&app, kId);
    ASSERT_FALSE(done) << c.name;
    EXPECT_EQ(done.error(), "Media unavailable") << c.name;
    // The whole directory must be empty, so neither the chosen file nor a partly written one under
    // some other name may remain.
    EXPECT_TRUE(fs::is_empty(dir())) << c.name;
  }
}

TEST_F(MediaTasksTest, HeadDecidesTypeAndSizeBeforeAnyDialog) {
  struct Case {
    std::string name;
    std::string head;
    bool dialog;
  };
  const auto head = [](std::vector<std::pair<std::string, std::string>> headers) { return http_answer(200, headers); };
  // The upper limit is inclusive: 256 * 1024 * 1024 = 268435456 passes and one more does not. An
  // item of unknown size or of size 0 is refused before the user is asked. The 206 row carries one
  // byte, but its size is the 5 from Content-Range.
  const std::vector<Case> cases = {
      {"svg", head({{"Content-Type", "image/svg+xml"}, {"Content-Length", "10"}}), false},
      {"type with parameter", head({{"Content-Type", "image/png; q=1"}, {"Content-Length", "10"}}), false},
      {"empty item", head({{"Content-Type", "image/png"}, {"Content-Length", "0"}}), false},
      {"one byte over 256 MiB", head({{"Content-Type", "image/png"}, {"Content-Length", "268435457"}}), false},
      {"exactly 256 MiB", head({{"Content-Type", "image/png"}, {"Content-Length", "268435456"}}), true},
      {"no size", http_answer(200, {{"Content-Type", "image/png"}}, "", false), false},
      {"206 is fine", http_answer(206, {{"Content-Type", "video/mp4"}, {"Content-Range", "bytes 0-0/5"}}, "x"), true},
      {"404", http_answer(404, {{"Content-Type", "image/png"}, {"Content-Length", "10"}}), false},
  };
  for (const auto& c : cases) {
    engine.head = c.head;
    serve();
    // The same app serves all cases, so requests left from the previous one would spoil the count.
    app.dialog_requests.clear();
    const auto done = workspace_media_download(&app, kId);
    EXPECT_EQ(app.dialog_requests.size(), c.dialog ? 1u : 0u) << c.name;
    if (c.dialog) {
      // No dialog answer is set, so an accepted item ends as a cancelled download.
      EXPECT_TRUE(done && !done.value()) << c.name;
    } else {
      ASSERT_FALSE(done) << c.name;
      EXPECT_EQ(done.error(), "Media unavailable") << c.name;
    }
  }
}

TEST(MediaTotalTest, ReadsTheTotalFromContentRangeElseContentLength) {
  struct Case {
    std::optional<std::string> range;
    std::optional<std::string> length;
    std::optional<std::uint64_t> total;
  };
  // The number after the slash wins over the length, and without a slash the whole value is read.
  // The unit is not looked at. A leading plus is accepted in the range but not in the length.
  // Where the range gives no number, as with a star, a blank or 18446744073709551616, which is one
  // too many for 64 bits, the length is used instead.
  const std::vector<Case> cases = {
      {std::nullopt, "1000", 1000},
      {"bytes 0-0/1000", "1", 1000},
      {"whatever/1000", std::nullopt, 1000},
      {"1000", std::nullopt, 1000},
      {"bytes 0-0/+1000", std::nullopt, 1000},
      {"bytes 0-0/*", "1000", 1000},
      {"bytes 0-0/ 1000", "7", 7},
      {"bytes 0-0/18446744073709551616", "7", 7},
      {"bytes 0-0/18446744073709551615", std::nullopt, 18446744073709551615ull},
      {"bytes 0-0/1\x01", "7", 7},
      {std::nullopt, "+5", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // A null pointer stands for an absent header, which is why each optional is turned into an
    // address or nullptr.
    EXPECT_EQ(announced_total(c.range ? &*c.range : nullptr, c.length ? &*c.length : nullptr), c.total)
        << c.range.value_or("-") << " / " << c.length.value_or("-");
  }
}

TEST(MediaTotalTest, DownloadTypesAndTheirExtensions) {
  EXPECT_EQ(download_extensions("video/mp4"), (std::vector<std::string>{"mp4", "m4v"}));
  EXPECT_EQ(download_extensions("video/quicktime"), std::vector<std::string>{"mov"});
  EXPECT_EQ(download_extensions("image/webp"), std::vector<std::string>{"webp"});
  // Types are matched by exact case. A PDF is no download type, although workspace_file_open does
  // open one.
  EXPECT_FALSE(download_extensions("Video/mp4"));
  EXPECT_FALSE(download_extensions("application/pdf"));
}

TEST_F(MediaTasksTest, AnUnusablePathReplyFailsEachCommandItsOwnWay) {
  // Each row spoils one thing. The 404 carries a perfectly good body, so the status must be
  // checked as well. The long path has 1 + 8200 + 3 = 8204 characters. In the row with trailing
  // text the object is valid, but the reply as a whole is not JSON.
  const std::vector<std::pair<std::string, std::string>> replies = {
      {"404", http_answer(404, {}, "{\"path\":\"/data/a.md\"}")},
      {"relative", path_reply("data/a.md")},
      {"too long", path_reply("/" + std::string(8200, 'a') + ".md")},
      {"not json", http_answer(200, {}, "path=/data/a.md")},
      {"trailing text", http_answer(200, {}, "{\"path\":\"/data/a.md\"} x")},
      {"number", http_answer(200, {}, "{\"path\":5}")},
      {"list", http_answer(200, {}, "[\"/data/a.md\"]")},
      {"no path", http_answer(200, {}, "{\"file\":\"/data/a.md\"}")},
  };
  for (const auto& [name, reply] : replies) {
    engine.path = reply;
    serve();
    const auto download = workspace_media_download(&app, kId);
    ASSERT_FALSE(download) << name;
    EXPECT_EQ(download.error(), "Media unavailable") << name;
    const auto reveal = workspace_media_reveal(&app, kId);
    ASSERT_FALSE(reveal) << name;
    EXPECT_EQ(reveal.error(), "Media unavailable") << name;
    const auto open = workspace_file_open(&app, kId);
    ASSERT_FALSE(open) << name;
    EXPECT_EQ(open.error(), "File unavailable") << name;
  }
  // These lists are not cleared inside the loop, so checking them once here covers all replies and
  // all three commands.
  EXPECT_TRUE(app.dialog_requests.empty());
  EXPECT_TRUE(app.opened_paths.empty());
  EXPECT_TRUE(app.revealed_paths.empty());
}

TEST_F(MediaTasksTest, OpenMatchesTheExtensionWithTheExactType) {
  // Links above the directory are resolved first, so link.md is the one symbolic link that can
  // play a part in the cases below.
  const fs::path d = fs::canonical(dir());
  std::ofstream(d / "report.PDF") << "%PDF";
  std::ofstream(d / "notes.md") << "# notes";
  std::ofstream(d / "image.png") << "png";
  // To std::filesystem a name that is just a dot and letters has no extension, so this file counts
  // as having none and not as Markdown.
  std::ofstream(d / ".md") << "hidden";
  fs::create_symlink(d / "notes.md", d / "link.md");
  std::ofstream(d / "twice.txt") << "t";
  // The file now has two names and a link count of 2. It is an ordinary file in all other
  // respects, so the second name is what gets it refused.
  fs::create_hard_link(d / "twice.txt", d / "twice-again.txt");
  struct Case {
    std::string file;
    int status;
    std::string type;
    bool opened;
    bool head_sent;
  };
  // The extension is judged first, in any case, and an unsuitable one ends the command before HEAD
  // is sent. The type must then match that extension exactly and come with a 200, though a
  // download also takes a 206. The two linked files are refused with HEAD already sent, so the
  // check of the file itself comes after the type.
  const std::vector<Case> cases = {
      {"report.PDF", 200, "application/pdf", true, true},
      {"notes.md", 200, "text/markdown", true, true},
      {"report.PDF", 206, "application/pdf", false, true},
      {"report.PDF", 200, "application/pdf; charset=x", false, true},
      {"notes.md", 200, "text/plain", false, true},
      {"image.png", 200, "image/png", false, false},
      {".md", 200, "text/markdown", false, false},
      {"link.md", 200, "text/markdown", false, true},
      {"twice.txt", 200, "text/plain", false, true},
  };
  for (const auto& c : cases) {
    engine.path = path_reply((d / c.file).string());
    engine.head = http_answer(c.status, {{"Content-Type", c.type}, {"Content-Length", "4"}});
    serve();
    app.opened_paths.clear();
    const auto opened = workspace_file_open(&app, kId);
    EXPECT_EQ(opened.ok(), c.opened) << c.file << " " << c.type;
    if (!c.opened) {
      EXPECT_EQ(opened.error(), "File unavailable") << c.file;
    } else {
      EXPECT_EQ(app.opened_paths, std::vector<fs::path>{d / c.file});
    }
    EXPECT_EQ(request_lines().size(), c.head_sent ? 2u : 1u) << c.file;
  }

  engine.path = path_reply((d / "notes.md").string());
  engine.head = http_answer(200, {{"Content-Type", "text/markdown"}});
  serve();
  // Path, type and file are all good here, so the failure is the opener's own and gets a different
  // message from an unusable file.
  app.opener_failure = "no handler";
  const auto failed = workspace_file_open(&app, kId);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Cannot open file");
}

// The path names nothing on this disk and is still handed over, so reveal does not look at the
// file. One request is enough, as neither type nor size is asked for.
TEST_F(MediaTasksTest, RevealHandsOverThePathAsIs) {
  engine.path = path_reply("/nowhere/at/all.mov");
  serve();
  ASSERT_TRUE(workspace_media_reveal(&app, kId));
  EXPECT_EQ(app.revealed_paths, std::vector<fs::path>{"/nowhere/at/all.mov"});
  EXPECT_EQ(request_lines().size(), 1u);

  // The engine goes on answering correctly, so this second call fails in the file manager alone.
  app.opener_failure = "no file manager";
  const auto failed = workspace_media_reveal(&app, kId);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Cannot show media in Finder");
}

TEST_F(MediaTasksTest, ExportTakesOneTo8MiBOfText) {
  // Nothing to export and one byte too much are refused alike, both before a dialog appears.
  for (const std::string& text : {std::string(), std::string(kMaxExportSize + 1, 'x')}) {
    const auto refused = workspace_export_conversation(&app, text);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Conversation export unavailable");
  }
  EXPECT_TRUE(app.dialog_requests.empty());

  app.dialog_answer = {dir() / "Conversation.md"};
  // Exactly the maximum is accepted and must arrive on disk complete.
  const std::string text(kMaxExportSize, 'x');
  const auto saved = workspace_export_conversation(&app, text);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved.value());
  EXPECT_EQ(app.dialog_requests.front().suggested_name, "Conversation.md");
  EXPECT_EQ(app.dialog_requests.front().filters.front().extensions, (std::vector<std::string>{"md", "txt"}));
  EXPECT_EQ(read_text(dir() / "Conversation.md"), text);

  // The text is fine and the dialog gives an answer, so it is the chosen place that is refused,
  // with a message of its own.
  app.dialog_answer = {dir() / ".ssh" / "Conversation.md"};
  const auto refused = workspace_export_conversation(&app, "hi");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Cannot save at this location");

  // An empty answer means the user cancelled, which is reported as success with the value false,
  // as it is for a download.
  app.dialog_answer = {};
  const auto cancelled = workspace_export_conversation(&app, "hi");
  ASSERT_TRUE(cancelled);
  EXPECT_FALSE(cancelled.value());
}

}  // namespace
}  // namespace tavo::media
