// Workspace Core errors and standard texts arrive as keys with parameters;
// this turns them into text in the interface language.

import { coreErrorRowForKey } from "./core-error-catalog";
import { CoreMessageParameters } from "./core-message-parameters";
import { renderCoreMessage, type CoreMessage, type CoreMessageValues } from "./core-message-parts";
import { catalogueLanguage, currentLanguage, fallbackChain } from "./languages";
import type { SupportedLanguage } from "./registry";

export const INVALID_PARAMETERS_MESSAGE = "invalid localized message parameters";

type CoreCatalogue = Readonly<Record<string, CoreMessage | undefined>>;

const loaders: Record<SupportedLanguage, () => Promise<{ readonly default: CoreCatalogue }>> = {
  en: () => import("./catalogues/core.en"),
  "zh-Hans": () => import("./catalogues/core.zh-Hans"),
  "zh-Hant": () => import("./catalogues/core.zh-Hant"),
};

const loaded = new Map<SupportedLanguage, CoreCatalogue>();

async function loadCoreCatalogue(tag: SupportedLanguage): Promise<void> {
  if (!loaded.has(tag)) loaded.set(tag, (await loaders[tag]()).default);
}

/** Loads the Core catalogues along the language's fallback chain. */
export async function loadCoreMessages(language: string): Promise<void> {
  await Promise.all(fallbackChain(catalogueLanguage(language)).map(loadCoreCatalogue));
}

function findMessage(key: string, chain: readonly SupportedLanguage[]) {
  for (const tag of chain) {
    const catalogue = loaded.get(tag);
    const message = catalogue && Object.hasOwn(catalogue, key) ? catalogue[key] : undefined;
    if (message !== undefined) return { tag, message };
  }
  return undefined;
}

function checkedValues(key: string, params: Readonly<Record<string, unknown>>): CoreMessageValues {
  const allowed = CoreMessageParameters[key] ?? [];
  const values: Record<string, string | number> = {};
  for (const name of Object.keys(params)) {
    if (!allowed.includes(name)) throw new Error(INVALID_PARAMETERS_MESSAGE);
  }
  for (const name of allowed) {
    const value = Object.hasOwn(params, name) ? params[name] : undefined;
    if (typeof value === "string" || (typeof value === "number" && Number.isFinite(value))) {
      values[name] = value;
    } else {
      throw new Error(INVALID_PARAMETERS_MESSAGE);
    }
  }
  return values;
}

/**
 * The message in the first language of the chain that has it, or the key
 * itself. Parameters must match the key's list exactly: a half-filled
 * message is worse than an error.
 */
export function formatCoreMessage(
  key: string,
  language: string = currentLanguage(),
  params: Readonly<Record<string, unknown>> = {},
): string {
  const found = findMessage(key, fallbackChain(catalogueLanguage(language)));
  if (!found) return key;
  return renderCoreMessage(found.message, found.tag, checkedValues(key, params));
}

/** The catalogue text of an error that names a Core error key, else nothing. */
export function errorMessageFor(text: string, language?: string): string | undefined {
  const key = text.startsWith("Error: ") ? text.slice("Error: ".length) : text;
  return coreErrorRowForKey(key) ? formatCoreMessage(key, language) : undefined;
}
