// The small English/Chinese tables that sit beside the screens: one record
// per language, picked by the window's locale.

import type { WindowLocale } from "./LegacyWindowModel";

export type LocalTexts<K extends string> = Readonly<Record<WindowLocale, Readonly<Record<K, string>>>>;

export function localTexts<K extends string>(table: LocalTexts<K>, locale: WindowLocale): Readonly<Record<K, string>> {
  return table[locale];
}
