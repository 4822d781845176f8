// The catalogue the talent market shows: the hand-written blueprints, then
// every imported entry they do not already cover, converted. Built once, when
// this module loads; it is large, so load it through `loadTalentCatalogue`.

import { CURATED_BLUEPRINTS } from "./data/curatedBlueprints";
import { IMPORTED_ENTRIES } from "./data/importedEntries";
import { convertImportedEntry, importedUsername } from "./talentConversion";
import type { ImportedTalentEntry, TalentBlueprint } from "./talentTypes";

export function composeTalentCatalogue(curated: readonly TalentBlueprint[], imported: readonly ImportedTalentEntry[]): TalentBlueprint[] {
  // A curated blueprint replaces the entry of the same upstream file, whatever its id.
  const covered = new Set(curated.map((blueprint) => blueprint.sourcePath));
  const taken = new Set(curated.map((blueprint) => blueprint.username));
  const converted = imported
    .filter((entry) => !covered.has(entry.sourcePath))
    .map((entry) => convertImportedEntry(entry, importedUsername(entry, taken)));
  return [...curated, ...converted];
}

export const talentCatalogue: readonly TalentBlueprint[] = Object.freeze(composeTalentCatalogue(CURATED_BLUEPRINTS, IMPORTED_ENTRIES));
