/*
 * Checks the style sheet that carries the desktop's font name into the page, and the lookup of
 * that name. ui_font_style_sheet gives an empty text for a name it will not quote;
 * system_ui_family is compared with what the fc-match tool prints.
 */
#include "platform/ui_font.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace tavo::platform {
namespace {

TEST(UiFont, NamesTheFamilyAsAQuotedCustomProperty) {
  EXPECT_EQ(ui_font_style_sheet("DejaVu Sans"), ":root { --tavo-ui-font: \"DejaVu Sans\"; }");
  EXPECT_EQ(ui_font_style_sheet("文泉驛正黑"), ":root { --tavo-ui-font: \"文泉驛正黑\"; }");
  EXPECT_EQ(ui_font_style_sheet("Noto Sans CJK SC"), ":root { --tavo-ui-font: \"Noto Sans CJK SC\"; }");
}

TEST(UiFont, LeavesOutANameThatCouldEndTheStringOrTheRule) {
  struct Case {
    const char* why;
    std::string family;
  };
  // The name lands between double quotes inside a rule. Pasted in unchanged, the "quote" row would
  // close the string and the :root block and start a body rule.
  const Case cases[] = {
      {"empty", ""},
      {"quote", "Sans\"; } body { display: none"},
      {"backslash", "Sans\\22"},
      {"line break", "Sans\nSerif"},
      {"control character", std::string("Sans\x01", 5)},
      {"delete", "Sans\x7f"},
      {"not UTF-8", "Sans\xff\xfe"},
      {"too long", std::string(201, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(ui_font_style_sheet(c.family), "") << c.why;
}

// What the fontconfig command line picks for the same request.
std::string fc_match_family() {
  // pclose as the deleter closes the pipe on each way out of the function.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("fc-match -f '%{family[0]}' system-ui 2>/dev/null", "r"), pclose);
  if (!pipe) return {};
  std::array<char, 512> buffer{};
  std::string out;
  while (std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

TEST(UiFont, PicksTheFamilyFontconfigMatchesForSystemUi) {
  const auto family = system_ui_family();
  ASSERT_TRUE(family.has_value());
  const std::string expected = fc_match_family();
  // popen starts a shell, so it succeeds even if the tool is absent; empty output is the sign of
  // that.
  if (expected.empty()) GTEST_SKIP() << "fc-match is not installed";
  EXPECT_EQ(*family, expected);
}

}  // namespace
}  // namespace tavo::platform
