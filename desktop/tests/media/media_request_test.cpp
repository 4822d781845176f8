// Which scheme requests name a media item, and which Range values go on.
#include "media/media_request.hpp"

#include <gtest/gtest.h>

#include "media/media_scheme.hpp"

namespace tavo::media {
namespace {

// An id is exactly 64 lowercase hex digits. The refused rows below are built by bending this one
// value.
const std::string kId = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The address is compared as it was written, with no tidying first. Anything that would need
// normalising is refused, and an accepted request yields the bare id without the slash.
TEST(MediaRequestTest, AcceptsOnlyTheServedOriginsAndExactIds) {
  struct Case {
    std::string method;
    std::string uri;
    bool accepted;
  };
  // Host names in upper case, a port, a user part and even an empty query are refused. The near
  // misses cover length and alphabet separately: 63 and 65 digits fail by length, a final A fails
  // at the right length, and 61 digits plus %61 are again 64 characters, so the escape must be
  // refused for its percent sign and not decoded to an a.
  const std::vector<Case> cases = {
      {"GET", "tavo-media://localhost/" + kId, true},
      {"HEAD", "tavo-media://localhost/" + kId, true},
      {"GET", "http://tavo-media.localhost/" + kId, true},
      {"GET", "https://tavo-media.localhost/" + kId, true},
      {"POST", "tavo-media://localhost/" + kId, false},
      {"PUT", "tavo-media://localhost/" + kId, false},
      {"OPTIONS", "tavo-media://localhost/" + kId, false},
      {"get", "tavo-media://localhost/" + kId, false},
      {"GET", "tavo-media://localhost/" + kId + "?", false},
      {"GET", "tavo-media://localhost/" + kId + "?a=1", false},
      {"GET", "tavo-media://tavo-media.localhost/" + kId, false},
      {"GET", "tavo-media://localhost:80/" + kId, false},
      {"GET", "tavo-media://user@localhost/" + kId, false},
      {"GET", "tavo-media://LOCALHOST/" + kId, false},
      {"GET", "http://localhost/" + kId, false},
      {"GET", "http://tavo-media.localhost:8080/" + kId, false},
      {"GET", "ftp://tavo-media.localhost/" + kId, false},
      {"GET", "tavo-media:/" + kId, false},
      {"GET", "tavo-media://localhost", false},
      {"GET", "tavo-media://localhost/" + kId + "/", false},
      {"GET", "tavo-media://localhost/" + kId.substr(1), false},
      {"GET", "tavo-media://localhost/" + kId + "0", false},
      {"GET", "tavo-media://localhost/" + kId.substr(0, 63) + "A", false},
      {"GET", "tavo-media://localhost/" + kId.substr(0, 61) + "%61", false},
      {"GET", "tavo-media://localhost//" + kId, false},
      {"GET", "", false},
  };
  for (const auto& c : cases) {
    const auto id = request_id(c.method, c.uri);
    EXPECT_EQ(id.has_value(), c.accepted) << c.method << " " << c.uri;
    // A failed EXPECT does not end the test, so id is tested again before it is dereferenced.
    if (c.accepted && id) {
      EXPECT_EQ(*id, kId);
    }
  }
}

TEST(MediaRequestTest, ForwardsOnlyAPrintableFirstRange) {
  struct Case {
    HttpHeaders headers;
    std::optional<std::string> forwarded;
  };
  // The header name is matched in any case and the first Range wins. An empty value is forwarded
  // as empty, which differs from nullopt, meaning no Range at all. Tabs and blanks pass, while
  // DEL, bytes above it, NUL and line breaks drop the value. The NUL row gives its length, 8
  // characters plus the zero, because the text would otherwise end before it.
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{{"Range", "bytes=0-99"}}, "bytes=0-99"},
      {{{"range", "bytes=5-"}}, "bytes=5-"},
      {{{"RANGE", ""}}, ""},
      {{{"Range", "bytes=0-1\t "}}, "bytes=0-1\t "},
      {{{"Range", "bytes=0-1"}, {"Range", "bytes=2-3"}}, "bytes=0-1"},
      {{{"Range", "bytes=0-\x7f"}}, std::nullopt},
      {{{"Range", "bytes=0-\xc3\xa9"}}, std::nullopt},
      {{{"Range", std::string("bytes=0-\0", 9)}}, std::nullopt},
      {{{"Range", "bytes=\r\n0-1"}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(forwarded_range(c.headers), c.forwarded);
}

TEST(MediaRequestTest, AnotherWindowGetsABare404) {
  // Method and address are both good, so the last field, false for a request from another window,
  // is what decides here. No engine has to be known for this answer.
  MediaRequest request{"GET", "tavo-media://localhost/" + kId, {}, false};
  const MediaResponse answer = serve_media_request(request);
  EXPECT_EQ(answer.status, 404);
  EXPECT_TRUE(answer.headers.empty());
  EXPECT_TRUE(answer.body.empty());

  // The ordinary refusal differs from the one above by its Cache-Control header, so the two 404
  // answers are not interchangeable.
  const MediaResponse refused = unavailable();
  EXPECT_EQ(refused.status, 404);
  EXPECT_EQ(refused.headers, (HttpHeaders{{"Cache-Control", "no-store"}}));
  EXPECT_TRUE(refused.body.empty());
}

TEST(MediaRequestTest, ARequestNamingAnotherOriginIsNotOurPages) {
  const std::string own = "tavo-app://localhost";
  // The header name is matched in any case, the value byte for byte. A missing Origin does not
  // count as another, but an empty one does. The last row shows that a good first Origin does not
  // hide a second one, unlike Range, where later values are ignored.
  const struct {
    HttpHeaders headers;
    bool another;
  } cases[] = {
      {{}, false},
      {{{"Accept", "image/*"}}, false},
      {{{"Origin", own}}, false},
      {{{"origin", own}}, false},
      {{{"Origin", "null"}}, true},
      {{{"Origin", "http://127.0.0.1:8000"}}, true},
      {{{"Origin", own + ":1"}}, true},
      {{{"Origin", "TAVO-APP://localhost"}}, true},
      {{{"Origin", ""}}, true},
      {{{"Origin", own}, {"Origin", "null"}}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names_another_origin(c.headers, own), c.another) << ::testing::PrintToString(c.headers);
}

TEST(MediaRequestTest, ServesExactlyTheSevenMediaTypes) {
  for (const char* type :
       {"image/png", "image/gif", "video/mp4", "image/jpeg", "image/webp", "video/webm", "video/quicktime"}) {
    EXPECT_TRUE(is_served_media_type(type)) << type;
  }
  // Types are compared whole: no trimming, no change of case and no cutting off of parameters.
  for (const char* type :
       {"image/PNG", "image/png; charset=x", " image/png", "image/png ", "image/svg+xml", "text/html", ""}) {
    EXPECT_FALSE(is_served_media_type(type)) << type;
  }
}

}  // namespace
}  // namespace tavo::media
