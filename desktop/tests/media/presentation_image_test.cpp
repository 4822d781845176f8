// A picked presentation image: the checks before, during and after its read.
#include "media/presentation_image.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "common/strict_base64.hpp"
#include "media/image_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace tavo::media {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so every test starts with its own directory and
// file names can repeat between tests.
class PresentationImageTest : public ::testing::Test {
 protected:
  // The stream is a temporary that is destroyed at the end of its statement, so the bytes are
  // flushed and the file closed before the path is handed to the reader.
  fs::path file(const std::string& name, const std::string& bytes) const {
    const fs::path path = temp_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Folds both outcomes into one string, so a test can compare a success and a refusal in the same
  // way; a success reads "accepted".
  std::string refusal(const fs::path& path) const {
    const auto read = read_presentation_image(path);
    return read ? "accepted" : read.error();
  }

  test::TempDir temp_;
};

TEST_F(PresentationImageTest, AnswersADataUrlTypedByContentNotName) {
  const std::string png = test::png_image(640, 480);
  const auto read = read_presentation_image(file("photo.jpg", png));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value(), "data:image/png;base64," + encode_base64(png));

  // The prefix "data:image/gif;base64," has 22 characters, and the 23rd is the first of the
  // payload: the leading G of a GIF (0x47) gives the top six bits 010001, which is 17, or R.
  EXPECT_EQ(read_presentation_image(file("a.gif", test::gif_image(2, 2))).value().substr(0, 23),
            "data:image/gif;base64,R");
  EXPECT_EQ(read_presentation_image(file("a.bin", test::jpeg_image(2, 2))).value().substr(0, 16), "data:image/jpeg;");
  EXPECT_EQ(read_presentation_image(file("a.png", test::webp_lossless(2, 2))).value().substr(0, 16),
            "data:image/webp;");
}

TEST_F(PresentationImageTest, SizeBoundsAreInclusiveAt3MB) {
  std::string largest = test::png_image(100, 100);
  // Zero bytes after a complete PNG change only its size, so this case and the next differ by one
  // byte and nothing else.
  largest.resize(kMaxPresentationImageBytes, '\0');
  EXPECT_EQ(refusal(file("largest.png", largest)), "accepted");
  largest.push_back('\0');
  EXPECT_EQ(refusal(file("too-large.png", largest)), "presentation image must be non-empty and no larger than 3 MB");
  EXPECT_EQ(refusal(file("empty.png", "")), "presentation image must be non-empty and no larger than 3 MB");
}

TEST_F(PresentationImageTest, EachRefusalHasItsOwnMessage) {
  // A valid PNG as the link's target shows that link.png is refused for being a link and not for
  // what it points to.
  const fs::path png = file("real.png", test::png_image(4, 4));
  fs::create_symlink(png, temp_.path() / "link.png");
  fs::create_directory(temp_.path() / "dir.png");
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((temp_.path() / "pipe.png").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::string message;
  };
  // The dimension rows hit separate limits. 8193 x 1 has few pixels but too long a side, while
  // 8000 x 4001 has allowed sides but 32,008,000 pixels. Cutting a PNG to 30 bytes ends it inside
  // its header chunk, which runs to byte 33.
  const std::vector<Case> cases = {
      {"real.png", "presentation image must use an absolute local path"},
      {temp_.path() / "missing.png", "the selected presentation image is no longer available"},
      {temp_.path() / "link.png", "presentation image must be a regular file, not a link"},
      {temp_.path() / "dir.png", "presentation image must be a regular file, not a link"},
      {temp_.path() / "pipe.png", "presentation image must be a regular file, not a link"},
      {file("notes.txt", "just some text"), "presentation image format is not recognized"},
      {file("old.bmp", "BM" + std::string(60, '\0')), "presentation images support PNG, JPEG, WebP, or GIF"},
      {file("wide.png", test::png_image(8193, 1)), "presentation image is invalid or exceeds safe dimensions"},
      {file("broken.png", test::png_image(4, 4).substr(0, 30)),
       "presentation image is invalid or exceeds safe dimensions"},
      {file("many.png", test::png_image(8000, 4001)), "presentation image is empty or exceeds safe dimensions"},
      {file("flat.gif", test::gif_image(5, 0)), "presentation image is empty or exceeds safe dimensions"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.path), c.message) << c.path;
}

TEST_F(PresentationImageTest, ExactlyThirtyTwoMillionPixelsPass) {
  // 8000 x 4000 is 32,000,000 exactly, so the limit is inclusive; one more row is refused in the
  // table above.
  EXPECT_EQ(refusal(file("grey.png", test::png_image(8000, 4000))), "accepted");
  EXPECT_EQ(refusal(file("grey.gif", test::gif_image(8000, 4000))), "accepted");
}

}  // namespace
}  // namespace tavo::media
