/*
 * Runs text through accepted_panel_url, parse_http_url and find_panel_url and compares the results
 * with literal URLs. The first test walks a table of spellings, each paired with its normalized
 * form or with a refusal. The others look at how IPv6 hosts are written out, at the search through
 * two captured output streams, and at the optional port that narrows that search.
 */
#include "panels/panel_url.hpp"

#include <gtest/gtest.h>

#include "panels/http_url.hpp"

namespace tavo::panels {
namespace {

// Expected answers agree with the URL Standard's reference behaviour (the
// URL class of Node.js); "" means refused.
TEST(PanelUrl, AcceptsOnlyLocalHttpUrlsWithAnExplicitPort) {
  // Accepted rows expect the normalized URL, so the host is judged after parsing: 2130706433 is
  // 0x7f000001, 0177 is octal 127, and in 127.1 the last number fills the remaining three bytes.
  // Port 80 is refused because the URL Standard drops http's default port, which leaves no
  // explicit one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://127.0.0.1:5173", "http://127.0.0.1:5173/"},
      {"http://localhost:5173", "http://localhost:5173/"},
      {"HTTP://LocalHost:5173/x?y#z", "http://localhost:5173/x?y#z"},
      {"http://[::1]:5173", "http://[::1]:5173/"},
      {"http://127.0.0.2:5173", "http://127.0.0.2:5173/"},
      {"http://127.1:5173", "http://127.0.0.1:5173/"},
      {"http://0x7f.0.0.1:5173", "http://127.0.0.1:5173/"},
      {"http://2130706433:5173", "http://127.0.0.1:5173/"},
      {"http://0177.0.0.1:5173", "http://127.0.0.1:5173/"},
      {"http://@localhost:5173", "http://localhost:5173/"},
      {"http:localhost:5173", "http://localhost:5173/"},
      {"http:\\\\localhost:5173\\a\\..\\b", "http://localhost:5173/b"},
      {"http://localhost:005173/a/./b/../c/%2E/d?q='x'#f`g", "http://localhost:5173/a/c/d?q=%27x%27#f%60g"},
      {"http://localhost:5173/\xC3\xA9?\xC3\xA9#\xC3\xA9", "http://localhost:5173/%C3%A9?%C3%A9#%C3%A9"},
      {"http://%6cocalhost:5173", "http://localhost:5173/"},
      // Refused: not a URL, not http, credentials, not local, no port.
      {"http://localhost:5173.", ""},
      {"https://localhost:5173", ""},
      {"http://user@localhost:5173", ""},
      {"http://:pw@localhost:5173", ""},
      {"http://a@b@localhost:5173", ""},
      {"http://192.0.2.1:5173", ""},
      {"http://[::ffff:127.0.0.1]:5173", ""},
      {"http://localhost.:5173", ""},
      {"http://xn--localhost:5173", ""},
      {"http://localhost", ""},
      {"http://localhost:80", ""},
      {"http://localhost:/x", ""},
      {"http://localhost:0", ""},
      {"http://local%00host:5173", ""},
      {"http://foo.1:5173", ""},
      {"http://1.2.3.4.5:5173", ""},
      {"http://256.0.0.1:5173", ""},
      {"http://127.0.0.1:65536", ""},
      {"http://127.0.0.1:5173:", ""},
      {"http://[::1:5173", ""},
      {"localhost:5173", ""},
  };
  for (const auto& [piece, expected] : cases) {
    // No port hint is given, so a refusal here comes from the URL alone.
    auto accepted = accepted_panel_url(piece, std::nullopt);
    EXPECT_EQ(accepted ? accepted->url : "", expected) << piece;
  }
}

TEST(PanelUrl, SerializesOtherIpv6HostsCompressed) {
  auto url = parse_http_url("http://[0:0:0:0:0:ffff:7f00:1]:5/");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->serialize(), "http://[::ffff:7f00:1]:5/");
  // There are two runs of zeros, of two and three groups; only the longer becomes "::". The host
  // is not local, yet it parses: locality is judged by accepted_panel_url, not by the parser.
  EXPECT_EQ(parse_http_url("http://[1:0:0:2:0:0:0:3]:5")->host, "[1:0:0:2::3]");
}

TEST(PanelUrl, TheFirstAcceptedPieceOfStdoutThenStderrWins) {
  auto found = find_panel_url("Starting\nListening on http://127.0.0.1:5173\n", "", std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->url, "http://127.0.0.1:5173/");
  EXPECT_EQ(found->port, 5173);

  // C2 A0 is a no-break space in UTF-8. It must split pieces like ASCII white space, or "at" would
  // stick to the URL.
  found = find_panel_url("nothing here\n", "ready at\xC2\xA0http://localhost:4000 ok", std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->url, "http://localhost:4000/");

  // No white space between the streams: the pieces join and do not parse.
  EXPECT_FALSE(find_panel_url("http://localhost:4000", "x", std::nullopt));
}

TEST(PanelUrl, AHintMustMatchThePort) {
  EXPECT_FALSE(find_panel_url("http://localhost:3001", "", uint16_t{3000}));
  // A piece with the wrong port is passed over and the search goes on: 3001 is skipped, 3000
  // taken.
  EXPECT_EQ(find_panel_url("http://localhost:3001 http://localhost:3000", "", uint16_t{3000})->url,
            "http://localhost:3000/");
  // A hint of 0 is not the same as no hint: it is compared like any other port.
  EXPECT_FALSE(find_panel_url("http://localhost:3000", "", uint16_t{0}));
}

}  // namespace
}  // namespace tavo::panels
