// The page's texts in the window's language, with "{name}" values put in.

import type { WindowLocale } from "../../../model/window/LegacyWindowModel";
import { ENTERPRISE_TEXTS_EN } from "./enterpriseTextsEn";
import { ENTERPRISE_TEXTS_ZH } from "./enterpriseTextsZh";
import { PROVIDER_TEXTS_EN } from "./providerTextsEn";
import { PROVIDER_TEXTS_ZH } from "./providerTextsZh";

export type PageTexts = Readonly<Record<keyof typeof PROVIDER_TEXTS_EN | keyof typeof ENTERPRISE_TEXTS_EN, string>>;

const TABLES: Readonly<Record<WindowLocale, PageTexts>> = {
  en: { ...PROVIDER_TEXTS_EN, ...ENTERPRISE_TEXTS_EN },
  zh: { ...PROVIDER_TEXTS_ZH, ...ENTERPRISE_TEXTS_ZH },
};

export type PageText = (key: string, vars?: Readonly<Record<string, string | number>>) => string;

export function pageTexts(locale: WindowLocale): PageText {
  const table = TABLES[locale] as Readonly<Record<string, string>>;
  return (key, vars = {}) => (table[key] ?? key).replace(/\{(\w+)\}/g, (whole, name: string) => (name in vars ? String(vars[name]) : whole));
}
