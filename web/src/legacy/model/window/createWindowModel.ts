// The window model as the running app builds it: the application's language
// and the language switch that stores the choice.

import { legacyLanguage, setLanguagePreference } from "../../../i18n";
import { LegacyWindowModel, type WindowModelOptions } from "./LegacyWindowModel";

export function createWindowModel(options: Partial<WindowModelOptions> = {}): LegacyWindowModel {
  return new LegacyWindowModel({
    locale: legacyLanguage(),
    storeLocale: (locale) => setLanguagePreference(locale === "en" ? "en" : "zh-Hans"),
    ...options,
  });
}
