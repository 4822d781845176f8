// The per-device theme mode, and how "system" follows the system scheme.

export const THEME_MODES = ["system", "light", "dark"] as const;
export type ThemeMode = (typeof THEME_MODES)[number];
export type ResolvedTheme = "light" | "dark";

export const THEME_STORAGE_KEY = "tavo.theme";
const DARK_SCHEME_QUERY = "(prefers-color-scheme: dark)";

export function normalizeThemeMode(value: unknown): ThemeMode {
  return (THEME_MODES as readonly unknown[]).includes(value) ? (value as ThemeMode) : "system";
}

export function readThemeMode(): ThemeMode {
  try {
    return normalizeThemeMode(globalThis.localStorage?.getItem(THEME_STORAGE_KEY));
  } catch {
    return "system";
  }
}

export function saveThemeMode(mode: ThemeMode): void {
  try {
    globalThis.localStorage?.setItem(THEME_STORAGE_KEY, mode);
  } catch {
    // Storage may be full or disabled; the mode then lasts for this page only.
  }
}

function darkSchemeQuery(): MediaQueryList | null {
  return typeof globalThis.matchMedia === "function" ? globalThis.matchMedia(DARK_SCHEME_QUERY) : null;
}

export function resolveThemeMode(mode: ThemeMode): ResolvedTheme {
  if (mode !== "system") return mode;
  // Without a media-query service the dark theme is the safer guess.
  const query = darkSchemeQuery();
  return query === null || query.matches ? "dark" : "light";
}

export function applyThemeMode(mode: ThemeMode): ResolvedTheme {
  const resolved = resolveThemeMode(mode);
  const root = document.documentElement;
  root.setAttribute("data-theme", resolved);
  root.setAttribute("data-theme-preference", mode);
  root.style.colorScheme = resolved;
  return resolved;
}

/** Applies the mode now and, for "system", on every change of the system scheme. */
export function watchThemeMode(mode: ThemeMode): () => void {
  applyThemeMode(mode);
  const query = mode === "system" ? darkSchemeQuery() : null;
  if (query === null) return () => {};
  // A mode chosen since (in settings) is stored first; the old watcher then stands down.
  const onChange = () => {
    if (readThemeMode() === mode) applyThemeMode(mode);
  };
  if (typeof query.addEventListener === "function") {
    query.addEventListener("change", onChange);
    return () => query.removeEventListener("change", onChange);
  }
  query.addListener(onChange);
  return () => query.removeListener(onChange);
}
