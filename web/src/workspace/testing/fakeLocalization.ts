import type { CoreErrorRow, CoreLocalization, CoreMessageParams } from "../core/localization";

const ROWS: readonly CoreErrorRow[] = [
  { code: "request_failed", key: "core.error.request_failed", params: [] },
  { code: "workspace_generation_changed", key: "core.error.workspace_generation_changed", params: [] },
  { code: "archive_drain_timeout", key: "core.error.archive_drain_timeout", params: [] },
  // Current rows have no parameters; this one exercises the parameter rule.
  { code: "test_named", key: "core.error.test_named", params: ["name", "count"] },
];

const FALLBACKS: Readonly<Record<string, readonly string[]>> = {
  en: [],
  "zh-Hans": ["en"],
  "zh-Hant": ["en"],
};

// Renders "<language>|<key>|<params JSON>" so tests see exactly what was asked.
export function fakeLocalization(language = "en"): CoreLocalization & { language: string } {
  return {
    language,
    currentLanguage() {
      return this.language;
    },
    fallbackOf(tag: string) {
      return FALLBACKS[tag] ?? [];
    },
    coreErrorRow(code: string) {
      return ROWS.find((row) => row.code === code);
    },
    formatCoreMessage(key: string, lang: string, params: CoreMessageParams) {
      return `${lang}|${key}|${JSON.stringify(params)}`;
    },
  };
}
