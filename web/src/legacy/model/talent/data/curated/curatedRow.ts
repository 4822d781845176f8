import type { TalentBlueprint } from "../../talentTypes";

/** A hand-written blueprint. Curated rows come from the English catalogue and carry no localisation path. */
export type CuratedRow = Omit<TalentBlueprint, "version" | "sourceCatalog" | "localizationSourcePath" | "curation">;

export const curated = (row: CuratedRow): TalentBlueprint => Object.freeze({ version: "1.0.0", ...row });
