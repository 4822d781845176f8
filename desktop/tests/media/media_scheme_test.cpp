// The scheme's answers to engine replies of every kind, over real loopback.
#include "media/media_scheme.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "common/memory_release.hpp"
#include "engine/engine_connection.hpp"
#include "media/canned_http_server.hpp"
#include "media/engine_media_client.hpp"
#include "support/scoped_env.hpp"

namespace tavo::media {
namespace {

using test::CannedHttpServer;
using test::http_answer;

const std::string kId = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
const std::string kToken = "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789";
const std::string kUri = "tavo-media://localhost/" + kId;

// serve_media_request takes no engine argument and finds the engine through what was last
// remembered. Each test starts its own server on its own port, so the port and token must be
// remembered again before the request is served.
MediaResponse ask(CannedHttpServer& engine, MediaRequest request) {
  engine::remember(engine.port(), kToken);
  return serve_media_request(request);
}

// The final true marks the request as coming from our own window. Without it the scheme answers
// 404 before it contacts the engine.
MediaResponse get(CannedHttpServer& engine, HttpHeaders headers = {}) {
  return ask(engine, MediaRequest{"GET", kUri, std::move(headers), true});
}

// These three come first in each successful answer. Headers are compared as an ordered list, so
// the tests append the forwarded ones behind them in the order the scheme writes them.
const HttpHeaders kFixedHeaders = {
    {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}, {"Access-Control-Allow-Origin", "*"}};

// The engine's reply mixes headers that may pass with ones that may not. Its own Cache-Control and
// Access-Control-Allow-Origin must give way to the fixed values instead of appearing a second
// time, and Set-Cookie must vanish.
TEST(MediaSchemeTest, ForwardsTheRequestAndPassesOnOnlyTheListedHeaders) {
  CannedHttpServer engine([](const std::string&) {
    return http_answer(206,
                       {{"Content-Type", "image/png"},
                        {"Content-Range", "bytes 0-3/10"},
                        {"Accept-Ranges", "bytes"},
                        {"Set-Cookie", "a=b"},
                        {"Access-Control-Allow-Origin", "https://elsewhere"},
                        {"Cache-Control", "max-age=60"}},
                       "\x89PNG");
  });
  const MediaResponse answer = get(engine, {{"Range", "bytes=0-3"}, {"Cookie", "secret"}});

  // This has to be an ASSERT, because front() on an empty list is undefined.
  ASSERT_EQ(engine.requests().size(), 1u);
  const std::string sent = engine.requests().front();
  EXPECT_EQ(sent.substr(0, sent.find("\r\n")), "GET /workspace-media/" + kId + " HTTP/1.1");
  EXPECT_EQ(test::request_header(sent, "Authorization"), "Bearer " + kToken);
  EXPECT_EQ(test::request_header(sent, "Range"), "bytes=0-3");
  // Of the page's headers just Range is passed on. The Authorization header comes from the
  // remembered token, so the page never has to hold it.
  EXPECT_FALSE(test::request_has_header(sent, "Cookie"));
  EXPECT_NE(sent.find("Host: 127.0.0.1:" + std::to_string(engine.port())), std::string::npos);

  EXPECT_EQ(answer.status, 206);
  HttpHeaders expected = kFixedHeaders;
  // Content-Length is 4, the size of this part, while the 10 in Content-Range is the size of the
  // whole item.
  expected.insert(expected.end(), {{"Content-Type", "image/png"},
                                   {"Content-Length", "4"},
                                   {"Content-Range", "bytes 0-3/10"},
                                   {"Accept-Ranges", "bytes"}});
  EXPECT_EQ(answer.headers, expected);
  EXPECT_EQ(answer.body, "\x89PNG");
}

// Each kind of bad reply ends in the same 404 without a body, so a page cannot tell from the
// answer which check failed.
TEST(MediaSchemeTest, RefusesRepliesThatFailAnyCheck) {
  struct Case {
    std::string name;
    std::string reply;
  };
  // Most rows have one thing wrong and the rest in order. A 204 is refused although it reports
  // success, so just 200 and 206 replies are seen to pass in these tests. The short body announces
  // 10 bytes and sends 1, which must not be shown as a complete image.
  const std::vector<Case> cases = {
      {"not found", http_answer(404, {{"Content-Type", "image/png"}}, "x")},
      {"server error", http_answer(500, {{"Content-Type", "image/png"}}, "x")},
      {"redirect", http_answer(302, {{"Location", "http://127.0.0.1:1/elsewhere"}, {"Content-Type", "image/png"}})},
      {"no content", http_answer(204, {{"Content-Type", "image/png"}})},
      {"no type", http_answer(200, {}, "x")},
      {"type with parameter", http_answer(200, {{"Content-Type", "image/png; charset=binary"}}, "x")},
      {"type in upper case", http_answer(200, {{"Content-Type", "IMAGE/PNG"}}, "x")},
      {"svg", http_answer(200, {{"Content-Type", "image/svg+xml"}}, "<svg/>")},
      {"type not printable", http_answer(200, {{"Content-Type", "image/png\x01"}}, "x")},
      {"body shorter than announced", http_answer(200, {{"Content-Type", "image/png"}, {"Content-Length", "10"}}, "x")},
      {"not http", "SSH-2.0-OpenSSH\r\n"},
  };
  for (const auto& c : cases) {
    CannedHttpServer engine([&](const std::string&) { return c.reply; });
    const MediaResponse answer = get(engine);
    EXPECT_EQ(answer.status, 404) << c.name;
    EXPECT_EQ(answer.headers, (HttpHeaders{{"Cache-Control", "no-store"}})) << c.name;
    EXPECT_TRUE(answer.body.empty()) << c.name;
  }
}

TEST(MediaSchemeTest, AcceptsEachServedTypeWithA200) {
  for (const char* type :
       {"image/png", "image/gif", "video/mp4", "image/jpeg", "image/webp", "video/webm", "video/quicktime"}) {
    CannedHttpServer engine([&](const std::string&) { return http_answer(200, {{"Content-Type", type}}, "media"); });
    const MediaResponse answer = get(engine);
    EXPECT_EQ(answer.status, 200) << type;
    EXPECT_EQ(answer.body, "media") << type;
  }
}

// The same two sizes are sent once with their length announced and once in chunks, which carry no
// total. In the second form the excess can be noticed only by counting while reading. The limit
// itself passes and one byte more does not.
TEST(MediaSchemeTest, BodiesUpTo8MiBPassWhetherAnnouncedOrCounted) {
  struct Case {
    std::size_t size;
    bool chunked;
    int status;
  };
  for (const auto& c : std::vector<Case>{{kMediaBodyLimit, false, 200},
                                         {kMediaBodyLimit + 1, false, 404},
                                         {kMediaBodyLimit, true, 200},
                                         {kMediaBodyLimit + 1, true, 404}}) {
    const std::string body(c.size, 'm');
    CannedHttpServer engine([&](const std::string&) {
      return c.chunked ? test::chunked_answer(200, {{"Content-Type", "video/mp4"}}, body)
                       : http_answer(200, {{"Content-Type", "video/mp4"}}, body);
    });
    const MediaResponse answer = get(engine);
    EXPECT_EQ(answer.status, c.status) << c.size << (c.chunked ? " chunked" : "");
    if (c.status == 200) {
      EXPECT_EQ(answer.body.size(), c.size);
    }
  }
}

TEST(MediaSchemeTest, AnUnannouncedBodyPastTheBoundIsRefusedToo) {
  const std::string body(kMediaBodyLimit + 1, 'm');
  CannedHttpServer engine([&](const std::string&) {
    // The false leaves the length out without using chunks, so the body ends where the connection
    // closes. This is the third way a body can be delimited, and the bound must hold here as well.
    return http_answer(200, {{"Content-Type", "video/mp4"}}, body, false);
  });
  EXPECT_EQ(get(engine).status, 404);
}

// The announced 300000000 bytes lie far above the body limit, yet the answer is 200, because that
// limit applies to bytes that are really carried. The length must be the engine's figure, not the
// size of the empty body.
TEST(MediaSchemeTest, HeadOfALargeItemAnswersItsLengthWithoutABody) {
  CannedHttpServer engine([](const std::string&) {
    return http_answer(200,
                       {{"Content-Type", "video/mp4"}, {"Content-Length", "300000000"}, {"Accept-Ranges", "bytes"}});
  });
  const MediaResponse answer = ask(engine, MediaRequest{"HEAD", kUri, {}, true});
  ASSERT_EQ(engine.requests().size(), 1u);
  EXPECT_EQ(engine.requests().front().substr(0, 5), "HEAD ");
  EXPECT_EQ(answer.status, 200);
  HttpHeaders expected = kFixedHeaders;
  expected.insert(expected.end(),
                  {{"Content-Type", "video/mp4"}, {"Content-Length", "300000000"}, {"Accept-Ranges", "bytes"}});
  EXPECT_EQ(answer.headers, expected);
  EXPECT_TRUE(answer.body.empty());
}

// A Range value has three possible fates. A printable one goes to the engine, an unprintable one
// is left out and the whole item is requested, and one over 100 bytes gets the page a 404 without
// the engine hearing of it.
TEST(MediaSchemeTest, RangeValuesAreForwardedDroppedOrRefused) {
  struct Case {
    std::string range;
    bool sent;  // does the engine hear from us at all
    bool range_forwarded;
  };
  // The prefix bytes= has 6 characters, so 94 digits make exactly 100 bytes and 95 make 101.
  const std::vector<Case> cases = {
      {"bytes=" + std::string(94, '1'), true, true},    // 100 bytes
      {"bytes=" + std::string(95, '1'), false, false},  // 101 bytes
      {"bytes=0-\x7f", true, false},
      {"bytes=0-\xff", true, false},
      {"", true, true},
  };
  for (const auto& c : cases) {
    CannedHttpServer engine([](const std::string&) {
      return http_answer(200, {{"Content-Type", "image/gif"}}, "GIF");
    });
    const MediaResponse answer = get(engine, {{"Range", c.range}});
    EXPECT_EQ(answer.status, c.sent ? 200 : 404) << c.range;
    ASSERT_EQ(engine.requests().size(), c.sent ? 1u : 0u) << c.range;
    // Nothing was sent in this case, so there is no request to look into.
    if (!c.sent) continue;
    EXPECT_EQ(test::request_has_header(engine.requests().front(), "Range"), c.range_forwarded) << c.range;
    // For an empty value the presence check above is all there is to compare.
    if (c.range_forwarded && !c.range.empty()) {
      EXPECT_EQ(test::request_header(engine.requests().front(), "Range"), c.range);
    }
  }
}

// All four requests go to one server, so the single check after the loop covers them together. The
// third id has the right length but the wrong case, and the last request is good except that it
// comes from another window.
TEST(MediaSchemeTest, RefusedRequestsNeverReachTheEngine) {
  CannedHttpServer engine([](const std::string&) { return http_answer(200, {{"Content-Type", "image/png"}}, "x"); });
  for (const auto& request : {MediaRequest{"POST", kUri, {}, true}, MediaRequest{"GET", kUri + "?x", {}, true},
                              MediaRequest{"GET", "tavo-media://localhost/" + std::string(64, 'A'), {}, true},
                              MediaRequest{"GET", kUri, {}, false}}) {
    EXPECT_EQ(ask(engine, request).status, 404) << request.method << " " << request.uri;
  }
  EXPECT_TRUE(engine.requests().empty());
}

TEST(MediaSchemeTest, NoProxyIsUsedWhateverTheEnvironmentSays) {
  // A client that obeyed either variable would connect to that address instead of the canned
  // server and could not get this 200. Both variables are put back when proxies goes out of scope.
  test::ScopedEnv proxies("http_proxy", "http://127.0.0.1:9");
  proxies.set("ALL_PROXY", "http://127.0.0.1:9");
  CannedHttpServer engine([](const std::string&) { return http_answer(200, {{"Content-Type", "image/png"}}, "x"); });
  const MediaResponse answer = get(engine);
  EXPECT_EQ(answer.status, 200);
}

TEST(MediaSchemeTest, ASilentEngineTimesOutAtTheRequestTimeLimit) {
  EXPECT_EQ(media_request_timeout(), std::chrono::seconds(10));
  // The time limit is shared by the whole process. It is shortened so that the test need not wait
  // the full ten seconds.
  set_media_request_timeout(std::chrono::milliseconds(400));
  CannedHttpServer engine([](const std::string&) { return std::string(); });
  const auto started = std::chrono::steady_clock::now();
  const MediaResponse answer = get(engine);
  const auto waited = std::chrono::steady_clock::now() - started;
  // Restored before the checks, since later requests in this process use the same limit.
  set_media_request_timeout(std::chrono::seconds(10));
  EXPECT_EQ(answer.status, 404);
  // The lower bound shows that the request really waited and did not fail at once, with 50 ms left
  // for timer slack. The upper bound lies under the default of ten seconds, so the shortened limit
  // must have been the one in force.
  EXPECT_GE(waited, std::chrono::milliseconds(350));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(MediaSchemeTest, FetchRefusesIdsAndMethodsItDoesNotSend) {
  CannedHttpServer engine([](const std::string&) { return http_answer(200, {{"Content-Type", "image/png"}}, "x"); });
  engine::remember(engine.port(), kToken);
  // fetch checks id and method itself, so a caller that skips the scheme's own checks still cannot
  // send these. The first id has 64 characters but in upper case, and the second has one character
  // too many.
  EXPECT_FALSE(fetch(std::string(64, 'F'), "", "GET", std::nullopt, 10));
  EXPECT_FALSE(fetch(kId + "/", "", "GET", std::nullopt, 10));
  EXPECT_FALSE(fetch(kId, "", "DELETE", std::nullopt, 10));
  // Must stand before the accepted call below, which adds a request to the same list.
  EXPECT_TRUE(engine.requests().empty());
  const auto reply = fetch(kId, "/path", "GET", std::nullopt, 10);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(engine.requests().front().substr(0, engine.requests().front().find("\r\n")),
            "GET /workspace-media/" + kId + "/path HTTP/1.1");
}

}  // namespace
}  // namespace tavo::media

namespace tavo::media {
namespace {

// The prefix VmRSS: has 6 characters. stol skips the blanks after it and stops at the unit, so a
// line ending in 12345 kB gives 12345. The answer is -1 where there is no such line, as on systems
// without /proc.
long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(MediaSchemeTest, ParallelRepliesGiveTheirMemoryBackWhenTheyEnd) {
  // Endless bodies as far as the scheme is concerned: each passes the bound.
  const std::string body(kMediaBodyLimit + 1024 * 1024, 'm');
  CannedHttpServer engine([&](const std::string&) {
    return test::chunked_answer(200, {{"Content-Type", "video/mp4"}}, body);
  });
  // Remembered once before the threads start, so that they merely read it.
  engine::remember(engine.port(), kToken);
  give_large_buffers_back_when_freed();  // as the application does at start
  // Measured after the large body and the server exist, so neither counts as growth.
  const long before = resident_kib();
  std::vector<std::thread> requests;
  for (int i = 0; i < 32; ++i) {
    requests.emplace_back([] { EXPECT_EQ(serve_media_request(MediaRequest{"GET", kUri, {}, true}).status, 404); });
  }
  // All replies must have ended before memory is measured again, and the threads must be joined
  // before their vector is destroyed.
  for (auto& request : requests) request.join();
  // The figures are in KiB and the division drops the remainder: a growth of 65535 gives 63 and
  // passes, 65536 gives 64 and fails.
  const long grown_mib = (resident_kib() - before) / 1024;
  // Without giving memory back, 32 ended replies keep hundreds of MiB.
  EXPECT_LT(grown_mib, 64) << "resident memory grew by " << grown_mib << " MiB";
}

}  // namespace
}  // namespace tavo::media
