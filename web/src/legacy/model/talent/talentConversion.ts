// The rules that turn an imported community entry into a hireable blueprint.
// Everything here is derived from the entry alone, so the same table always
// yields the same catalogue, usernames and portrait characters.

import { fnv1a } from "../../../ui/portrait/portraitRules";
import { departmentLabel } from "./talentDepartments";
import type {
  ImportedTalentEntry,
  LocalizedList,
  TalentBlueprint,
  TalentBudget,
  TalentDepartmentId,
  TalentRisk,
  TalentTool,
} from "./talentTypes";
import { TALENT_DEPARTMENT_IDS } from "./talentTypes";

/** The portrait's FNV-1a hash in lower-case base 36, padded to 7 characters. */
export function talentHash(text: string): string {
  return fnv1a(text).toString(36).padStart(7, "0");
}

const MAX_USERNAME = 64;
const SHORTENED_USERNAME = 56;
const OUTSIDE_USERNAME = /[^a-z0-9._-]+/g;

const shortened = (candidate: string, suffixSource: string): string =>
  `${candidate.slice(0, SHORTENED_USERNAME).replace(/-+$/, "")}-${talentHash(suffixSource).slice(0, 7)}`;

/** The entry's username from the role parts of its id; takes it from `taken`. */
export function importedUsername(entry: Pick<ImportedTalentEntry, "id" | "sourcePath">, taken: Set<string>): string {
  const roleParts = entry.id.split("/").slice(2).join("-");
  const cleaned = roleParts.replace(OUTSIDE_USERNAME, "-").replace(/^-+|-+$/g, "");
  const candidate = cleaned.length <= MAX_USERNAME ? cleaned : shortened(cleaned, entry.id);
  // The fallback is not checked again: the shipped table is tested to stay unique.
  const username = taken.has(candidate) ? shortened(candidate, entry.sourcePath) : candidate;
  taken.add(username);
  return username;
}

const DIVISION_DEPARTMENTS: Readonly<Record<string, TalentDepartmentId>> = {
  company: "leadership",
  hr: "people",
  legal: "legal",
  "supply-chain": "supply-chain",
};

// Specialised roles whose work belongs to a business department, in the order they are tried.
const ROLE_DEPARTMENTS: readonly (readonly [TalentDepartmentId, readonly string[]])[] = [
  ["people", ["hr-onboarding", "recruitment-specialist", "organizational-psychologist", "corporate-training-designer", "resume-tailor"]],
  ["finance", ["accounts-payable", "chief-financial-officer", "pricing-analyst", "loan-officer", "legal-billing", "medical-billing"]],
  ["sales", ["sales-outreach", "salesforce", "sales-data-extraction", "presales"]],
  ["healthcare", ["healthcare", "medical-"]],
];

const isDepartmentId = (value: string): value is TalentDepartmentId => (TALENT_DEPARTMENT_IDS as readonly string[]).includes(value);

export function importedDepartment(entry: Pick<ImportedTalentEntry, "division" | "sourcePath" | "name">): TalentDepartmentId {
  const byDivision = DIVISION_DEPARTMENTS[entry.division];
  if (byDivision) return byDivision;
  const haystack = [entry.sourcePath, entry.name.en, entry.name.zh].join(" ").toLowerCase();
  for (const [department, markers] of ROLE_DEPARTMENTS) {
    if (markers.some((marker) => haystack.includes(marker))) return department;
  }
  return isDepartmentId(entry.division) ? entry.division : "specialized";
}

const HEX_COLOUR = /^#[0-9a-f]{6}$/;

const COLOUR_WORDS: Readonly<Record<string, string>> = {
  blue: "#3977c3",
  cyan: "#21a8b6",
  green: "#3f9965",
  orange: "#d87a31",
  purple: "#8556b8",
  red: "#c84b45",
  teal: "#278e8d",
  yellow: "#c49a2d",
  pink: "#c55b91",
  indigo: "#5866b2",
  gray: "#6d7180",
  grey: "#6d7180",
};

const FALLBACK_ACCENTS = ["#3977c3", "#4f9c73", "#9a58a8", "#d87a31", "#278e8d"] as const;

/** The entry's colour as a lower-case hex accent; unknown words take a fallback picked by the id. */
export function importedAccent(entry: Pick<ImportedTalentEntry, "id" | "color">): string {
  const colour = entry.color.trim().toLowerCase();
  if (HEX_COLOUR.test(colour)) return colour;
  const word = COLOUR_WORDS[colour];
  if (word) return word;
  const lastDigit = Number.parseInt(talentHash(entry.id).slice(-1), 36);
  return FALLBACK_ACCENTS[lastDigit % FALLBACK_ACCENTS.length]!;
}

const BUILDING_DEPARTMENTS = new Set<TalentDepartmentId>(["engineering", "game-development", "spatial-computing", "testing"]);
const OUTREACH_DEPARTMENTS = new Set<TalentDepartmentId>(["marketing", "paid-media", "sales"]);
const RESEARCH_DEPARTMENTS = new Set<TalentDepartmentId>(["academic", "healthcare", "security", "gis", "legal", "leadership"]);
const ELEVATED_DEPARTMENTS = new Set<TalentDepartmentId>(["finance", "healthcare", "leadership", "legal", "people", "sales", "security", "supply-chain"]);
const READING_DEPARTMENTS = new Set<TalentDepartmentId>(["academic", "gis"]);
const DEEP_DEPARTMENTS = new Set<TalentDepartmentId>(["finance", "healthcare", "leadership", "legal", "security", "academic"]);

function suggestedTools(department: TalentDepartmentId): TalentTool[] {
  if (BUILDING_DEPARTMENTS.has(department)) return ["read_file", "grep", "edit_file", "bash"];
  if (OUTREACH_DEPARTMENTS.has(department)) return ["read_file", "web_search", "write_file"];
  if (RESEARCH_DEPARTMENTS.has(department)) return ["read_file", "web_search"];
  return ["read_file", "write_file"];
}

function risk(department: TalentDepartmentId): TalentRisk {
  if (ELEVATED_DEPARTMENTS.has(department)) return "elevated";
  return READING_DEPARTMENTS.has(department) ? "read" : "write";
}

const budget = (department: TalentDepartmentId): TalentBudget => (DEEP_DEPARTMENTS.has(department) ? "deep" : "standard");

const QUALITY_BARS: Partial<Record<TalentDepartmentId, readonly string[]>> = {
  leadership: [
    "Make tradeoffs and decision rights explicit",
    "Require authorized human approval for commitments, restructuring, capital allocation, or external statements",
    "Separate recommendations from decisions the Agent is not authorized to make",
  ],
  legal: [
    "Verify the current jurisdiction, effective date, and authoritative legal source",
    "Present risk analysis and draft language, not a false claim of licensed legal advice",
    "Require authorized counsel or owner approval before filing, signing, or changing a binding policy",
  ],
  finance: [
    "Reconcile every figure to an identified source",
    "Never initiate payments, filings, ledger mutations, or investment actions without explicit human approval",
    "Separate accounting evidence from forecasts and recommendations",
  ],
  sales: [
    "Ground account claims in current evidence",
    "Require approval before external outreach, CRM mutation, price commitments, or contract language",
    "Distinguish pipeline probability from booked revenue",
  ],
  people: [
    "Protect employee and candidate confidentiality",
    "Never make final hiring, termination, compensation, or performance decisions",
    "Do not rank people using protected or sensitive personal traits",
  ],
  healthcare: [
    "Protect health information and minimize data exposure",
    "Do not present assistance as diagnosis or replace a licensed professional",
    "Escalate urgent or high-risk uncertainty to an authorized human",
  ],
  "supply-chain": [
    "Reconcile quantities, lead times, and costs to identified source data",
    "Require approval before purchase orders, supplier commitments, or logistics bookings",
    "State demand, capacity, quality, and compliance assumptions explicitly",
  ],
};

const GENERAL_QUALITY_BAR = [
  "Ground work in the available business context and current evidence",
  "Produce a concrete deliverable instead of generic advice",
  "State uncertainty, approvals, and verification steps explicitly",
] as const;

function mission(entry: ImportedTalentEntry): string {
  const vibe = entry.vibe.en;
  const summary = entry.description.en || vibe || `${entry.name.en} specialist`;
  return vibe && vibe !== summary ? `${summary} Working style: ${vibe}` : summary;
}

const list = (en: readonly string[], zh: readonly string[]): LocalizedList => ({ en, zh });

export function convertImportedEntry(entry: ImportedTalentEntry, username: string): TalentBlueprint {
  const department = importedDepartment(entry);
  const label = departmentLabel(department);
  const { en: nameEn, zh: nameZh } = entry.name;
  return {
    id: entry.id,
    version: "1.0.0",
    sourcePath: entry.sourcePath,
    sourceCatalog: entry.sourceCatalog,
    ...(entry.localizationSourcePath !== undefined ? { localizationSourcePath: entry.localizationSourcePath } : {}),
    department,
    username,
    name: entry.name,
    title: entry.name,
    bio: { en: entry.vibe.en || entry.description.en, zh: entry.vibe.zh || entry.description.zh },
    traits: list(["specialist", "community", "outcome-led"], ["专业角色", "社区导入", "结果导向"]),
    emoji: entry.emoji,
    accent: importedAccent(entry),
    character: `agency-${department}-${talentHash(entry.id).slice(0, 5)}`,
    capabilities: list([label.en, nameEn, "structured delivery"], [label.zh, nameZh, "结构化交付"]),
    tasks: list(
      [`Assess a ${nameEn} brief`, `Execute a bounded ${nameEn} assignment`, "Review and verify the outcome"],
      [`分析${nameZh}业务需求`, `执行边界明确的${nameZh}任务`, "复核结果并提交证据"],
    ),
    suggestedTools: suggestedTools(department),
    risk: risk(department),
    budget: budget(department),
    mission: mission(entry),
    qualityBar: QUALITY_BARS[department] ?? GENERAL_QUALITY_BAR,
    curation: "community",
  };
}
