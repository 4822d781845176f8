import { useEffect } from "react";
import { readThemeMode, watchThemeMode } from "./themeMode";

/**
 * Keeps the stored theme mode applied while the interface runs, so "system"
 * follows the desktop's colour scheme without a reload.
 */
export function useFollowThemeMode(): void {
  useEffect(() => watchThemeMode(readThemeMode()), []);
}
