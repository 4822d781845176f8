// The six languages that the desktop side accepts as a client locale. The
// interface has catalogues for the first three only.

export type LanguageStatus = "stable" | "beta" | "hidden";
export type WritingDirection = "ltr" | "rtl";

export interface LanguageEntry {
  readonly tag: string;
  readonly nativeName: string;
  /** A language and optional script, e.g. "zh-Hant". */
  readonly match: string;
  readonly fallback: readonly string[];
  readonly status: LanguageStatus;
  readonly font: string;
  readonly dir: WritingDirection;
}

export const LANGUAGE_REGISTRY: { readonly schemaVersion: 1; readonly languages: readonly LanguageEntry[] } = {
  schemaVersion: 1,
  languages: [
    {
      tag: "en",
      nativeName: "English",
      match: "en-Latn",
      fallback: [],
      status: "stable",
      font: "system-ui, sans-serif",
      dir: "ltr",
    },
    {
      tag: "zh-Hans",
      nativeName: "简体中文",
      match: "zh-Hans",
      fallback: ["en"],
      status: "stable",
      font: '"PingFang SC", "Microsoft YaHei", sans-serif',
      dir: "ltr",
    },
    {
      tag: "zh-Hant",
      nativeName: "繁體中文",
      match: "zh-Hant",
      fallback: ["en"],
      status: "beta",
      font: '"PingFang TC", "Microsoft JhengHei", sans-serif',
      dir: "ltr",
    },
    {
      tag: "zh-HK",
      nativeName: "繁體中文（香港）",
      match: "zh-Hant",
      fallback: ["zh-Hant", "en"],
      status: "hidden",
      font: '"PingFang HK", "Microsoft JhengHei", sans-serif',
      dir: "ltr",
    },
    {
      tag: "ja",
      nativeName: "日本語",
      match: "ja-Jpan",
      fallback: ["en"],
      status: "hidden",
      font: '"Hiragino Sans", "Yu Gothic", sans-serif',
      dir: "ltr",
    },
    {
      tag: "ko",
      nativeName: "한국어",
      match: "ko-Kore",
      fallback: ["en"],
      status: "hidden",
      font: '"Apple SD Gothic Neo", "Malgun Gothic", sans-serif',
      dir: "ltr",
    },
  ],
};

export const SUPPORTED_LANGUAGES = ["en", "zh-Hans", "zh-Hant"] as const;
export type SupportedLanguage = (typeof SUPPORTED_LANGUAGES)[number];
export const DEFAULT_LANGUAGE: SupportedLanguage = "en";

export function isSupportedLanguage(text: unknown): text is SupportedLanguage {
  return (SUPPORTED_LANGUAGES as readonly unknown[]).includes(text);
}

export interface SupportedLanguageEntry {
  readonly tag: SupportedLanguage;
  readonly nativeName: string;
  readonly language: string;
  readonly script: string | null;
  readonly fallback: readonly SupportedLanguage[];
  readonly status: LanguageStatus;
  readonly font: string;
  readonly dir: WritingDirection;
}

function supportedEntry(entry: LanguageEntry & { tag: SupportedLanguage }): SupportedLanguageEntry {
  const dash = entry.match.indexOf("-");
  return {
    tag: entry.tag,
    nativeName: entry.nativeName,
    language: dash < 0 ? entry.match : entry.match.slice(0, dash),
    script: dash < 0 ? null : entry.match.slice(dash + 1),
    fallback: entry.fallback.filter(isSupportedLanguage),
    status: entry.status,
    font: entry.font,
    dir: entry.dir,
  };
}

/** The supported languages in registry order. */
export const SUPPORTED_ENTRIES: readonly SupportedLanguageEntry[] = LANGUAGE_REGISTRY.languages
  .filter((entry): entry is LanguageEntry & { tag: SupportedLanguage } => isSupportedLanguage(entry.tag))
  .map(supportedEntry);

export function supportedEntryFor(tag: SupportedLanguage): SupportedLanguageEntry {
  const entry = SUPPORTED_ENTRIES.find((candidate) => candidate.tag === tag);
  if (!entry) throw new Error(`language ${tag} is missing from the registry`);
  return entry;
}
