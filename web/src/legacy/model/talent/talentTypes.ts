// The records of the talent catalogue: hand-written blueprints, the imported
// community entries they are converted from, and the fields both share.

export type TalentLocale = "en" | "zh";

export interface LocalizedText {
  readonly en: string;
  readonly zh: string;
}

export interface LocalizedList {
  readonly en: readonly string[];
  readonly zh: readonly string[];
}

export type TalentCatalogueId = "agency-agents" | "agency-agents-zh";

export const TALENT_DEPARTMENT_IDS = [
  "leadership",
  "people",
  "finance",
  "sales",
  "healthcare",
  "marketing",
  "paid-media",
  "support",
  "product",
  "design",
  "project-management",
  "engineering",
  "testing",
  "security",
  "legal",
  "supply-chain",
  "academic",
  "gis",
  "game-development",
  "spatial-computing",
  "specialized",
] as const;

/** A department a blueprint belongs to; the market's extra filter "all" is not one. */
export type TalentDepartmentId = (typeof TALENT_DEPARTMENT_IDS)[number];

export const TALENT_TOOLS = [
  "read_file",
  "grep",
  "glob",
  "edit_file",
  "write_file",
  "bash",
  "web_search",
  "web_fetch",
  "open_browser",
  "agent",
] as const;

export type TalentTool = (typeof TALENT_TOOLS)[number];
export type TalentRisk = "read" | "write" | "elevated";
export type TalentBudget = "lean" | "standard" | "deep";

export interface TalentBlueprint {
  readonly id: string;
  readonly version: string;
  readonly sourcePath: string;
  /** Absent counts as "agency-agents". */
  readonly sourceCatalog?: TalentCatalogueId;
  readonly localizationSourcePath?: string;
  readonly department: TalentDepartmentId;
  readonly username: string;
  readonly name: LocalizedText;
  readonly title: LocalizedText;
  readonly bio: LocalizedText;
  readonly traits: LocalizedList;
  readonly capabilities: LocalizedList;
  readonly tasks: LocalizedList;
  readonly emoji: string;
  /** Only a few curated blueprints carry their own portrait path. */
  readonly avatar?: string;
  readonly accent: string;
  readonly character: string;
  readonly suggestedTools: readonly TalentTool[];
  readonly risk: TalentRisk;
  readonly budget: TalentBudget;
  readonly mission: string;
  readonly qualityBar: readonly string[];
  /** Absent counts as curated. */
  readonly curation?: "community";
}

export type ImportedDivision =
  | "engineering"
  | "specialized"
  | "marketing"
  | "game-development"
  | "gis"
  | "security"
  | "design"
  | "testing"
  | "finance"
  | "sales"
  | "academic"
  | "paid-media"
  | "project-management"
  | "spatial-computing"
  | "support"
  | "product"
  | "company"
  | "supply-chain"
  | "healthcare"
  | "hr"
  | "legal";

export interface ImportedTalentEntry {
  readonly id: string;
  readonly sourceCatalog: TalentCatalogueId;
  readonly sourcePath: string;
  readonly localizationSourcePath?: string;
  readonly division: ImportedDivision;
  readonly name: LocalizedText;
  readonly description: LocalizedText;
  readonly vibe: LocalizedText;
  /** "#" and six hex digits in either case, or a colour word. */
  readonly color: string;
  readonly emoji: string;
}
