/*
 * Feeds URIs to judge_top_level_navigation and checks which of three verdicts comes back: allow,
 * refuse, or refuse and open.
 */
#include "platform/navigation_guard.hpp"

#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

TEST(NavigationGuard, OnlyOurPageStaysAndOnlyTheOpenersAddressesLeave) {
  const struct {
    std::string uri;
    TopLevelNavigation verdict;
  } cases[] = {
      {"tavo-app://localhost/index.html", TopLevelNavigation::Allow},
      {"tavo-app://localhost/index.html#/settings", TopLevelNavigation::Allow},
      {"tavo-app://localhost.example/index.html", TopLevelNavigation::Refuse},
      {"tavo-app://other/index.html", TopLevelNavigation::Refuse},
      {"https://example.com/", TopLevelNavigation::RefuseAndOpen},
      {"http://127.0.0.1:8080/x", TopLevelNavigation::RefuseAndOpen},
      {"mailto:someone@example.com", TopLevelNavigation::RefuseAndOpen},
      {"tel:+1234", TopLevelNavigation::RefuseAndOpen},
      {"file:///etc/passwd", TopLevelNavigation::Refuse},
      {"tavo-media://localhost/x", TopLevelNavigation::Refuse},
      {"about:blank", TopLevelNavigation::Refuse},
      {"", TopLevelNavigation::Refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_top_level_navigation(c.uri), c.verdict) << c.uri;
}

}  // namespace
}  // namespace tavo::platform
