// The per-device appearance: which dark theme, how much transparency, how much motion.

export interface Appearance {
  readonly darkTheme: "violet-glass" | "obsidian";
  readonly transparency: "off" | "standard" | "enhanced";
  readonly motion: "off" | "reduced" | "standard";
}

export const APPEARANCE_STORAGE_KEY = "tavo.violet-appearance.v1";

export const DEFAULT_APPEARANCE: Appearance = { darkTheme: "violet-glass", transparency: "standard", motion: "standard" };

export function normalizeAppearance(value: unknown): Appearance {
  const record = typeof value === "object" && value !== null ? (value as Record<string, unknown>) : {};
  const { darkTheme, transparency, motion } = record;
  return {
    darkTheme: darkTheme === "obsidian" ? "obsidian" : "violet-glass",
    transparency: transparency === "off" || transparency === "enhanced" ? transparency : "standard",
    motion: motion === "off" || motion === "reduced" ? motion : "standard",
  };
}

export function readAppearance(): Appearance {
  try {
    const stored = globalThis.localStorage?.getItem(APPEARANCE_STORAGE_KEY);
    return normalizeAppearance(stored == null ? null : JSON.parse(stored));
  } catch {
    return DEFAULT_APPEARANCE;
  }
}

export function applyAppearance(record: Appearance): void {
  const root = document.documentElement;
  root.setAttribute("data-visual-theme", record.darkTheme);
  root.setAttribute("data-transparency", record.transparency);
  root.setAttribute("data-motion", record.motion);
}

export function saveAppearance(record: Appearance): void {
  try {
    globalThis.localStorage?.setItem(APPEARANCE_STORAGE_KEY, JSON.stringify(record));
  } catch {
    // Storage may be full or disabled; the appearance still applies to this page.
  }
  applyAppearance(record);
}
