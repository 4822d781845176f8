// The classic interface's flat dictionary: an "en" half and a "zh" half that
// serves both Chinese languages. Each half is loaded on first use.

import type { Catalogue } from "./catalogues";

export type LegacyHalf = "en" | "zh";

const loaders: Record<LegacyHalf, () => Promise<{ readonly default: Catalogue }>> = {
  en: () => import("./catalogues/legacy.en"),
  zh: () => import("./catalogues/legacy.zh"),
};

const loaded = new Map<LegacyHalf, Catalogue>();

export async function loadLegacyDictionary(half: LegacyHalf): Promise<Catalogue> {
  const cached = loaded.get(half);
  if (cached) return cached;
  const dictionary = (await loaders[half]()).default;
  loaded.set(half, dictionary);
  return dictionary;
}

export function legacyText(half: LegacyHalf, key: string): string | undefined {
  const dictionary = loaded.get(half);
  if (!dictionary || !Object.hasOwn(dictionary, key)) return undefined;
  const text = dictionary[key];
  return typeof text === "string" ? text : undefined;
}
