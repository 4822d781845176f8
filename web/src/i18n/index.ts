export {
  LANGUAGE_REGISTRY,
  SUPPORTED_LANGUAGES,
  DEFAULT_LANGUAGE,
  type LanguageEntry,
  type SupportedLanguage,
} from "./registry";
export {
  LANGUAGE_PREFERENCE_KEY,
  LOCALE_CHANGED_EVENT,
  applyDocumentLanguage,
  catalogueLanguage,
  currentLanguage,
  fallbackChain,
  legacyLanguage,
  normalizeLanguage,
  offeredLanguages,
  resolveLanguage,
  setLanguagePreference,
  storedLanguagePreference,
  systemLanguage,
  type LanguagePreference,
} from "./languages";
export { isCatalogueKey, loadCatalogues, lookupMessage, type CatalogueNamespace } from "./catalogues";
export { formatMessage, joinList, listNames, type MessageParams } from "./messages";
export { loadLegacyDictionary } from "./legacy-dictionary";
export { createTranslator, type Translate } from "./translator";
export { useTranslation, type Translation } from "./useTranslation";
export { CoreErrorCatalog, coreErrorRow, type CoreErrorRow } from "./core-error-catalog";
export { CoreMessageParameters } from "./core-message-parameters";
export type { CoreMessage, CoreMessagePart } from "./core-message-parts";
export { INVALID_PARAMETERS_MESSAGE, errorMessageFor, formatCoreMessage, loadCoreMessages } from "./core-messages";
