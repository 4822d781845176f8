// The compact form the imported table is written in. One call per role; the
// id, source paths and the Chinese vibe (the Chinese description again)
// follow from it.

import type { ImportedDivision, ImportedTalentEntry, TalentCatalogueId } from "../../talentTypes";

export type RoleRow = (
  role: string,
  name: readonly [en: string, zh: string],
  color: string,
  emoji: string,
  description: string,
  vibe: string,
  descriptionZh: string,
) => ImportedTalentEntry;

// A grouped role ("unity/unity-architect") keeps its group as a folder.
const sourcePath = (division: string, role: string): string =>
  role.includes("/") ? `${division}/${role}.md` : `${division}/${division}-${role}.md`;

function rows(catalogue: TalentCatalogueId, division: ImportedDivision): RoleRow {
  return (role, [nameEn, nameZh], color, emoji, description, vibe, descriptionZh) => {
    const path = sourcePath(division, role);
    return Object.freeze({
      id: `${catalogue}/${division}/${role}`,
      sourceCatalog: catalogue,
      sourcePath: path,
      // Every English role has a Chinese localisation at the same path of the Chinese edition.
      ...(catalogue === "agency-agents" ? { localizationSourcePath: path } : {}),
      division,
      name: { en: nameEn, zh: nameZh },
      description: { en: description, zh: descriptionZh },
      vibe: { en: vibe, zh: descriptionZh },
      color,
      emoji,
    });
  };
}

/** Roles of the English catalogue in one division. */
export const englishRoles = (division: ImportedDivision): RoleRow => rows("agency-agents", division);

/** Roles written for the Chinese edition only. */
export const chineseRoles = (division: ImportedDivision): RoleRow => rows("agency-agents-zh", division);
