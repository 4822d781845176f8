/*
 * Checks that the type follows the exact extension of the last path segment, with a generic binary
 * type for the rest.
 */
#include <gtest/gtest.h>

#include "common/mime_types.hpp"

namespace tavo {
namespace {

TEST(MimeTypes, EmbeddedAssetsGetExactTypes) {
  // The dot in /assets.js/file belongs to a directory and .JS is upper case, so neither counts.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html"},
      {"/assets/index-D8hT8u9J.js", "text/javascript"},
      {"/assets/index-CzVPM0pL.css", "text/css"},
      {"/tavo-mark.svg", "image/svg+xml"},
      {"/avatars/talent/v2/a.webp", "image/webp"},
      {"/assets/font.woff2", "font/woff2"},
      {"/assets/noextension", "application/octet-stream"},
      {"/assets.js/file", "application/octet-stream"},
      {"/x.JS", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mime_type_for_path(path), type) << path;
}

}  // namespace
}  // namespace tavo
