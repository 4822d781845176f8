/*
 * Embeds the table of interface languages as JSON text and checks a requested tag against it. The
 * validator parses whatever registry text it is handed on each call and keeps no state, so another
 * table can be passed in place of the embedded one. An entry's "tag" alone decides: its status and
 * fallback are not consulted, so "ja" is accepted although it is marked hidden.
 */
#include "engine/language_registry.hpp"

#include <nlohmann/json.hpp>

namespace tavo::engine {

std::string_view bundled_language_registry() {
  static constexpr std::string_view registry = R"json({
  "schemaVersion": 1,
  "languages": [
    {"tag": "en", "nativeName": "English", "match": "en-Latn", "fallback": [], "status": "stable",
     "font": "system-ui, sans-serif", "dir": "ltr"},
    {"tag": "zh-Hans", "nativeName": "简体中文", "match": "zh-Hans", "fallback": ["en"], "status": "stable",
     "font": "\"PingFang SC\", \"Microsoft YaHei\", sans-serif", "dir": "ltr"},
    {"tag": "zh-Hant", "nativeName": "繁體中文", "match": "zh-Hant", "fallback": ["en"], "status": "beta",
     "font": "\"PingFang TC\", \"Microsoft JhengHei\", sans-serif", "dir": "ltr"},
    {"tag": "zh-HK", "nativeName": "繁體中文（香港）", "match": "zh-Hant", "fallback": ["zh-Hant", "en"], "status": "hidden",
     "font": "\"PingFang HK\", \"Microsoft JhengHei\", sans-serif", "dir": "ltr"},
    {"tag": "ja", "nativeName": "日本語", "match": "ja-Jpan", "fallback": ["en"], "status": "hidden",
     "font": "\"Hiragino Sans\", \"Yu Gothic\", sans-serif", "dir": "ltr"},
    {"tag": "ko", "nativeName": "한국어", "match": "ko-Kore", "fallback": ["en"], "status": "hidden",
     "font": "\"Apple SD Gothic Neo\", \"Malgun Gothic\", sans-serif", "dir": "ltr"}
  ]
})json";
  return registry;
}

Result<std::string> validated_interface_language(const std::optional<std::string>& client_locale,
                                                 std::string_view registry) {
  // Only an absent locale becomes "en"; an empty string is looked up as it stands. The default
  // still has to be listed in the registry.
  const std::string tag = client_locale.value_or("en");
  // No callback and no exceptions: malformed text comes back as a discarded value.
  const auto document = nlohmann::json::parse(registry, nullptr, false);
  if (document.is_discarded()) return fail("Invalid bundled language registry");
  // A document of the wrong shape counts as one without languages, so it ends in the last error
  // below.
  const auto languages = document.is_object() ? document.find("languages") : document.end();
  if (languages != document.end() && languages->is_array()) {
    for (const auto& entry : *languages) {
      const auto entry_tag = entry.is_object() ? entry.find("tag") : entry.end();
      // Case and subtags count: neither "zh-hans" nor "zh" finds "zh-Hans".
      if (entry_tag != entry.end() && entry_tag->is_string() && entry_tag->get_ref<const std::string&>() == tag) {
        return tag;
      }
    }
  }
  return fail("Invalid interface language");
}

}  // namespace tavo::engine
