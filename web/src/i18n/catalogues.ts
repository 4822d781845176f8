// The Workspace message catalogues. Each namespace and language is its own
// module, loaded on first use, so an interface pays only for what it reads.
// Lookups are synchronous and see the catalogues loaded so far.

import { catalogueLanguage, fallbackChain } from "./languages";
import type { SupportedLanguage } from "./registry";

export const CATALOGUE_NAMESPACES = ["ws", "vg", "common"] as const;
export type CatalogueNamespace = (typeof CATALOGUE_NAMESPACES)[number];

export type Catalogue = Readonly<Record<string, string | undefined>>;

type CatalogueModule = Promise<{ readonly default: Catalogue }>;

const loaders: Record<CatalogueNamespace, Record<SupportedLanguage, () => CatalogueModule>> = {
  ws: {
    en: () => import("./catalogues/ws.en"),
    "zh-Hans": () => import("./catalogues/ws.zh-Hans"),
    "zh-Hant": () => import("./catalogues/ws.zh-Hant"),
  },
  vg: {
    en: () => import("./catalogues/vg.en"),
    "zh-Hans": () => import("./catalogues/vg.zh-Hans"),
    "zh-Hant": () => import("./catalogues/vg.zh-Hant"),
  },
  common: {
    en: () => import("./catalogues/common.en"),
    "zh-Hans": () => import("./catalogues/common.zh-Hans"),
    "zh-Hant": () => import("./catalogues/common.zh-Hant"),
  },
};

const loaded = new Map<string, Catalogue>();
const slot = (namespace: CatalogueNamespace, tag: SupportedLanguage) => `${namespace}:${tag}`;

function isNamespace(text: string): text is CatalogueNamespace {
  return (CATALOGUE_NAMESPACES as readonly string[]).includes(text);
}

export function keyNamespace(key: string): CatalogueNamespace | null {
  const dot = key.indexOf(".");
  const namespace = dot < 0 ? key : key.slice(0, dot);
  return isNamespace(namespace) ? namespace : null;
}

export async function loadCatalogue(namespace: CatalogueNamespace, tag: SupportedLanguage): Promise<Catalogue> {
  const cached = loaded.get(slot(namespace, tag));
  if (cached) return cached;
  const catalogue = (await loaders[namespace][tag]()).default;
  loaded.set(slot(namespace, tag), catalogue);
  return catalogue;
}

/** Loads every catalogue that lookups in this language can reach. */
export async function loadCatalogues(
  language: string,
  namespaces: readonly CatalogueNamespace[] = CATALOGUE_NAMESPACES,
): Promise<void> {
  const chain = fallbackChain(catalogueLanguage(language));
  await Promise.all(namespaces.flatMap((namespace) => chain.map((tag) => loadCatalogue(namespace, tag))));
}

function textIn(catalogue: Catalogue | undefined, key: string): string | undefined {
  if (!catalogue || !Object.hasOwn(catalogue, key)) return undefined;
  const text = catalogue[key];
  return typeof text === "string" ? text : undefined;
}

/** The text for the key along the language's fallback chain, or the key itself. */
export function lookupMessage(language: string, key: string): string {
  const namespace = keyNamespace(key);
  if (namespace === null) return key;
  for (const tag of fallbackChain(catalogueLanguage(language))) {
    const text = textIn(loaded.get(slot(namespace, tag)), key);
    if (text !== undefined) return text;
  }
  return key;
}

/** Whether the key is in the English catalogues, which hold every key. */
export function isCatalogueKey(key: string): boolean {
  const namespace = keyNamespace(key);
  return namespace !== null && textIn(loaded.get(slot(namespace, "en")), key) !== undefined;
}
