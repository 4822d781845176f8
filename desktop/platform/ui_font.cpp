#include "platform/ui_font.hpp"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace tavo::platform {

namespace {

constexpr std::size_t longest_family = 200;

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Inside a quoted CSS string only quotes, backslashes and line breaks mean
// anything; control characters have no business in a family name either.
bool plain_family(std::string_view family) {
  if (family.empty() || family.size() > longest_family) return false;
  if (!g_utf8_validate(family.data(), static_cast<gssize>(family.size()), nullptr)) return false;
  for (const unsigned char c : family) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> system_ui_family() {
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("system-ui")));
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(family));
}

std::string ui_font_style_sheet(std::string_view family) {
  if (!plain_family(family)) return {};
  return ":root { --tavo-ui-font: \"" + std::string(family) + "\"; }";
}

void install_ui_font(WebKitUserContentManager* ucm) {
  const auto family = system_ui_family();
  if (!family) return;
  const std::string sheet = ui_font_style_sheet(*family);
  if (sheet.empty()) return;
  // At the author's level: a user-level sheet makes WebKit's style resolution
  // slower for every element (the first screen rendered about a quarter
  // slower with one), and no other sheet sets this property anyway.
  WebKitUserStyleSheet* style = webkit_user_style_sheet_new(sheet.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                            WEBKIT_USER_STYLE_LEVEL_AUTHOR, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(ucm, style);
  webkit_user_style_sheet_unref(style);
}

}  // namespace tavo::platform
