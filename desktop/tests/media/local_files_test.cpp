// Pasted images, dropped attachments and the home directory, through the
// command functions the dispatcher calls.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "media/attachment_paths.hpp"
#include "media/media_commands.hpp"
#include "media/pasted_image.hpp"
#include "support/read_files.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavo::media {
namespace {

namespace fs = std::filesystem;
using test::mode_of;
using test::read_text;

// Points HOME at a private directory for one test and puts it back after.
class WithTempHome : public ::testing::Test {
 protected:
  void SetUp() override { env_.set("HOME", home().string()); }
  fs::path home() const { return temp_.path(); }
  fs::path media_dir() const { return home() / ".tavo" / "desktop" / "media"; }

  // Members are destroyed in reverse order, so env_ puts HOME back before this directory goes
  // away.
  test::TempDir temp_;
  test::ScopedEnv env_;
};

using PastedImageTest = WithTempHome;

// The command takes the base64 text from its arguments and answers the path of the stored file as
// a JSON string. The empty context is enough for it, since the location comes from HOME alone.
TEST_F(PastedImageTest, StoresThePrivateFileUnderItsStampedName) {
  const CommandOutcome stored = write_temp_image_command({}, Json{{"dataBase64", "iVBORw0KGgo="}});
  ASSERT_TRUE(stored) << stored.error();
  const fs::path file = stored.value().get<std::string>();
  EXPECT_EQ(file.parent_path(), media_dir());
  // The name is paste-, the process id, a time stamp, a counter and .png. The command reads the
  // clock itself, so the test can pin the two ends of the name but not the stamp between them.
  const std::string prefix = "paste-" + std::to_string(getpid()) + "-";
  EXPECT_EQ(file.filename().string().rfind(prefix, 0), 0u) << file;
  EXPECT_EQ(file.filename().string().substr(file.filename().string().size() - 6), "-0.png");
  // Twelve base64 characters with one padding sign decode to 9 - 1 = 8 bytes, the PNG signature.
  EXPECT_EQ(read_text(file), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(mode_of(file), 0600u);
  // The store had to create all three levels itself, since the fixture makes just the home
  // directory, and each must come out private to the user.
  for (const auto& dir : {home() / ".tavo", home() / ".tavo" / "desktop", media_dir()})
    EXPECT_EQ(mode_of(dir), 0700u) << dir;
}

TEST_F(PastedImageTest, TakesTheNextNameAndGivesUpAfterThirtyTwo) {
  // A fixed stamp makes the names collide on purpose. The stem below holds all 19 digits, so a
  // stamp rounded to microseconds would lose the final 7 and fail. The conversion compiles only
  // where system_clock counts in nanoseconds or finer.
  const auto stamp = std::chrono::system_clock::time_point(std::chrono::nanoseconds(1700000000000000007));
  const std::string stem = "paste-" + std::to_string(getpid()) + "-1700000000000000007-";
  ASSERT_TRUE(store_pasted_image("AA==", stamp));
  const auto second = store_pasted_image("AQ==", stamp);
  ASSERT_TRUE(second);
  EXPECT_EQ(second.value(), (media_dir() / (stem + "1.png")).string());
  // The two stores took counters 0 and 1, so filling 2 to 31 uses up all 32 names. The next store
  // must then give up instead of trying 32 or replacing a file.
  for (int n = 2; n < 32; ++n) std::ofstream(media_dir() / (stem + std::to_string(n) + ".png")) << "taken";
  const auto none_left = store_pasted_image("Ag==", stamp);
  ASSERT_FALSE(none_left);
  EXPECT_EQ(none_left.error(), "could not reserve a pasted image path");
  // The first image still holds its single zero byte, so no later attempt wrote over it. The
  // length is given because a string built from a literal would stop at the zero.
  EXPECT_EQ(read_text(media_dir() / (stem + "0.png")), std::string(1, '\0'));
}

// The order matters: the refused texts come while no directory exists, then one good store creates
// the tree, and the last steps spoil that tree one level at a time.
TEST_F(PastedImageTest, RefusesBadTextAndUnsafeDirectories) {
  const auto now = std::chrono::system_clock::now();
  // Four more characters make one more whole base64 group, so the text is still well formed and
  // its length is the one thing wrong with it.
  const auto too_long = store_pasted_image(std::string(kMaxPastedImageText + 4, 'A'), now);
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error(),
            "image exceeds Tavo's 3.6 MB (3600000 byte) attachment limit; it was not sent to the model or to an OCR "
            "fallback. Compress or crop it, then attach it again");
  // The first text has 11 characters and so lacks its padding. The second is complete after 12,
  // and the newline behind it is reported by its character code, 10, at offset 12. Empty text
  // decodes without error but is refused all the same.
  for (const auto& [text, message] :
       std::vector<std::pair<std::string, std::string>>{{"iVBORw0KGgo", "bad base64: Invalid padding"},
                                                        {"iVBORw0KGgo=\n", "bad base64: Invalid symbol 10, offset 12."},
                                                        {"", "pasted image is empty; nothing was stored"}}) {
    const auto refused = store_pasted_image(text, now);
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.error(), message);
  }
  // The text is judged before the disk is touched, so a refused paste leaves not even an empty
  // directory behind.
  EXPECT_FALSE(fs::exists(home() / ".tavo"));

  // The limit itself is allowed. Every four characters give three bytes, so 3600000 bytes
  // correspond to 4800000 characters of text.
  const auto longest = store_pasted_image(std::string(kMaxPastedImageText, 'A'), now);
  ASSERT_TRUE(longest) << longest.error();
  EXPECT_EQ(fs::file_size(longest.value()), kMaxPastedImageBytes);

  // The store above has already made this directory, so it is the added group write bit in 0775
  // that gets the next paste refused.
  fs::create_directories(media_dir());
  chmod(media_dir().c_str(), 0775);
  const auto writable = store_pasted_image("AA==", now);
  ASSERT_FALSE(writable);
  EXPECT_EQ(writable.error(),
            "Tavo Desktop media directory must be owned by this user and not writable by other users");
  // Mode 0755 passes although the store itself creates 0700: others may read an existing
  // directory, they just may not write to it.
  chmod(media_dir().c_str(), 0755);
  EXPECT_TRUE(store_pasted_image("AA==", now));

  // The link sits one level above the media directory and leads to a real directory of this user.
  // It is refused still, so the parents are checked too, and the message names the level that
  // failed.
  fs::remove_all(home() / ".tavo" / "desktop");
  fs::create_directory(home() / "elsewhere");
  fs::create_directory_symlink(home() / "elsewhere", home() / ".tavo" / "desktop");
  const auto linked = store_pasted_image("AA==", now);
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error(), "Tavo Desktop data directory must be a real directory, not a link");
}

TEST_F(PastedImageTest, ReportsTheMissingHome) {
  unsetenv("HOME");
  // The lambda ends the life of no_profile, so USERPROFILE is taken away for this one store and is
  // back before the checks run.
  const auto stored = [] {
    test::ScopedEnv no_profile("USERPROFILE", std::nullopt);
    return store_pasted_image("AA==", std::chrono::system_clock::now());
  }();
  ASSERT_FALSE(stored);
  EXPECT_EQ(stored.error(), "no user home directory (HOME and USERPROFILE are unset)");
  EXPECT_EQ(get_home_command({}, Json::object()).value(), "");
}

TEST_F(PastedImageTest, HomeIsAnsweredAsText) {
  EXPECT_EQ(get_home_command({}, Json::object()).value(), home().string());
  // A file name may hold any byte, but JSON text must be UTF-8. The lone 0xff therefore comes back
  // as U+FFFD, which is the three bytes ef bf bd.
  setenv("HOME", "/home/b\xffyte", 1);
  EXPECT_EQ(get_home_command({}, Json::object()).value(), "/home/b\xef\xbf\xbdyte");
}

TEST(AttachmentPathsTest, ClassifiesFilesAndDirectoriesInOrder) {
  test::TempDir temp;
  const fs::path file = temp.path() / "a.txt";
  std::ofstream(file) << "12345";
  std::ofstream(temp.path() / "empty");
  const CommandOutcome listed = classify_attachment_paths_command(
      {}, Json{{"paths", {file.string(), temp.path().string(), (temp.path() / "empty").string()}}});
  ASSERT_TRUE(listed) << listed.error();
  // A directory has no byteSize key at all, while an empty file has one with 0, so a reader can
  // tell the two apart by the key as well as by the kind.
  EXPECT_EQ(listed.value().dump(),
            Json::array({Json{{"path", file.string()}, {"kind", "file"}, {"byteSize", 5}},
                         Json{{"path", temp.path().string()}, {"kind", "directory"}},
                         Json{{"path", (temp.path() / "empty").string()}, {"kind", "file"}, {"byteSize", 0}}})
                .dump());
  EXPECT_EQ(classify_attachment_paths_command({}, Json{{"paths", Json::array()}}).value(), Json::array());
}

TEST(AttachmentPathsTest, TheFirstBadPathFailsTheWholeCall) {
  test::TempDir temp;
  const std::string file = (temp.path() / "a.txt").string();
  std::ofstream(file) << "x";
  fs::create_symlink(file, temp.path() / "link");
  ASSERT_EQ(mkfifo((temp.path() / "pipe").c_str(), 0600), 0);
  // Several rows put a good file first, to show that one bad path discards the entries before it.
  // The last row holds 33 relative paths and gets the count message, so the count is checked
  // before any path is looked at.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{file, "relative/path"}, "dropped material must use an absolute local path"},
      {{""}, "dropped material must use an absolute local path"},
      {{file, (temp.path() / "missing").string()}, "a dropped item is no longer available"},
      {{(temp.path() / "link").string()}, "symbolic links cannot be added as dropped material"},
      {{(temp.path() / "pipe").string()}, "a dropped item is not a regular file or folder"},
      {{"/dev/null"}, "a dropped item is not a regular file or folder"},
      {std::vector<std::string>(33, "relative"), "too many dropped items (maximum 32)"},
  };
  for (const auto& [paths, message] : cases) {
    const auto classified = classify_attachment_paths(paths);
    ASSERT_FALSE(classified) << message;
    EXPECT_EQ(classified.error(), message);
  }
  // Exactly 32 paths pass, and naming the same file again and again is no error.
  EXPECT_TRUE(classify_attachment_paths(std::vector<std::string>(32, file)));
}

TEST(MediaCommandsTest, ArgumentsAreDecodedWithTheBridgeWording) {
  struct Case {
    CommandOutcome (*command)(const CommandContext&, const Json&);
    Json args;
    std::string message;
  };
  // Keys are matched by case, so ID does not stand in for id. A null counts as present but of the
  // wrong type, not as missing. In a list the first wrong element is reported under the key of the
  // list, without its index.
  const std::vector<Case> cases = {
      {workspace_media_download_command, Json::object(),
       "invalid args `id` for command `workspace_media_download`: command workspace_media_download missing required "
       "key id"},
      {workspace_file_open_command, Json{{"id", 5}},
       "invalid args `id` for command `workspace_file_open`: invalid type: integer `5`, expected a string"},
      {workspace_media_reveal_command, Json{{"ID", "x"}},
       "invalid args `id` for command `workspace_media_reveal`: command workspace_media_reveal missing required key "
       "id"},
      {workspace_export_conversation_command, Json{{"text", nullptr}},
       "invalid args `text` for command `workspace_export_conversation`: invalid type: null, expected a string"},
      {read_presentation_image_command, Json::object(),
       "invalid args `path` for command `read_presentation_image`: command read_presentation_image missing required "
       "key path"},
      {write_temp_image_command, Json{{"dataBase64", true}},
       "invalid args `dataBase64` for command `write_temp_image`: invalid type: boolean `true`, expected a string"},
      {classify_attachment_paths_command, Json{{"paths", {"/a", 1}}},
       "invalid args `paths` for command `classify_attachment_paths`: invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : cases) {
    const CommandOutcome outcome = c.command({}, c.args);
    ASSERT_FALSE(outcome) << c.message;
    EXPECT_EQ(outcome.error(), c.message);
  }
}

}  // namespace
}  // namespace tavo::media
