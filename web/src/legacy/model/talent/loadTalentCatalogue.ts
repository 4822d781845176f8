// The catalogue's data weighs a few hundred kilobytes; it is fetched the first
// time something asks for it, never with the first screen.

import type { TalentBlueprint } from "./talentTypes";

export async function loadTalentCatalogue(): Promise<readonly TalentBlueprint[]> {
  return (await import("./talentCatalogue")).talentCatalogue;
}
