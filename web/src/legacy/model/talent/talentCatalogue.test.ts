// The shipped catalogue against its rules: sizes, department counts,
// uniqueness, the form of every field, and a committed portrait that decodes
// for every blueprint.

import { execFileSync, spawnSync } from "node:child_process";
import { statSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { CURATED_BLUEPRINTS } from "./data/curatedBlueprints";
import { IMPORTED_ENTRIES } from "./data/importedEntries";
import { blueprintAvatar } from "./talent-blueprint";
import { talentCatalogue } from "./talentCatalogue";
import { importedDepartment } from "./talentConversion";
import { TALENT_DEPARTMENTS } from "./talentDepartments";
import { TALENT_TOOLS, type TalentBlueprint } from "./talentTypes";

const DEPARTMENT_COUNTS = {
  leadership: 5,
  people: 7,
  finance: 15,
  sales: 14,
  healthcare: 6,
  marketing: 39,
  "paid-media": 7,
  support: 6,
  product: 5,
  design: 11,
  "project-management": 7,
  engineering: 65,
  testing: 10,
  security: 12,
  legal: 2,
  "supply-chain": 4,
  academic: 7,
  gis: 13,
  "game-development": 21,
  "spatial-computing": 6,
  specialized: 46,
};

const OWN_AVATARS = {
  "agency-agents/engineering/frontend-developer": "/avatars/talent/pixel-v2.webp",
  "agency-agents/finance/bookkeeper-controller": "/avatars/talent/ledger-v1.webp",
  "agency-agents/sales/pipeline-analyst": "/avatars/talent/radar-v1.webp",
  "agency-agents/specialized/recruitment-specialist": "/avatars/talent/scout-v1.webp",
};

const COLOUR_WORDS = new Set([
  "blue", "green", "orange", "purple", "teal", "indigo", "red", "amber", "cyan", "pink", "slate", "violet",
  "gold", "navy", "yellow", "crimson", "fuchsia", "lime", "rose", "gray", "metallic-blue", "neon-cyan", "neon-green", "steel",
]);

const countBy = <T,>(items: readonly T[], key: (item: T) => string): Record<string, number> =>
  items.reduce<Record<string, number>>((counts, item) => ({ ...counts, [key(item)]: (counts[key(item)] ?? 0) + 1 }), {});

const curated = talentCatalogue.filter((blueprint) => blueprint.curation === undefined);
const converted = talentCatalogue.filter((blueprint) => blueprint.curation === "community");

describe("the talent catalogue", () => {
  it("holds the 31 curated blueprints, then the 277 converted entries", () => {
    expect(talentCatalogue).toHaveLength(308);
    expect(talentCatalogue.slice(0, 31)).toEqual(CURATED_BLUEPRINTS);
    expect(curated).toHaveLength(31);
    expect(converted).toHaveLength(277);
    expect(converted.map((blueprint) => blueprint.id)).toEqual(
      IMPORTED_ENTRIES.filter((entry) => !curated.some((blueprint) => blueprint.sourcePath === entry.sourcePath)).map((entry) => entry.id),
    );
  });

  it("counts the stated number in each department, and every department has a label", () => {
    expect(countBy(talentCatalogue, (blueprint) => blueprint.department)).toEqual(DEPARTMENT_COUNTS);
    expect(TALENT_DEPARTMENTS.map((department) => department.id)).toEqual(["all", ...Object.keys(DEPARTMENT_COUNTS)]);
  });

  it("places imported entries by their ids alone: the names never move one", () => {
    const moved = IMPORTED_ENTRIES.filter((entry) => importedDepartment(entry) !== importedDepartment({ ...entry, name: { en: "", zh: "" } }));
    expect(moved.map((entry) => entry.id)).toEqual([]);
  });

  it("has unique ids and usernames", () => {
    expect(new Set(talentCatalogue.map((blueprint) => blueprint.id)).size).toBe(308);
    expect(new Set(talentCatalogue.map((blueprint) => blueprint.username)).size).toBe(308);
  });

  it.each(talentCatalogue.map((blueprint) => [blueprint.id, blueprint] as const))("%s keeps to the field rules", (_id, blueprint) => {
    expect(blueprint.id).toMatch(/^agency-agents(-zh)?\/[a-z-]+\/([a-z0-9-]+\/)?[a-z0-9-]+$/);
    expect(blueprint.id.startsWith(`${blueprint.sourceCatalog ?? "agency-agents"}/`)).toBe(true);
    expect(blueprint.version).toBe("1.0.0");
    expect(blueprint.sourcePath).toMatch(/^[a-z0-9-]+\/([a-z0-9-]+\/)?[a-z0-9-]+\.md$/);
    expect(blueprint.username).toMatch(/^[a-z0-9._-]{1,64}$/);
    for (const pair of [blueprint.name, blueprint.title, blueprint.bio]) {
      expect(pair.en.trim()).not.toBe("");
      expect(pair.zh.trim()).not.toBe("");
    }
    expect(blueprint.emoji.trim()).not.toBe("");
    expect(blueprint.accent).toMatch(blueprint.curation ? /^#[0-9a-f]{6}$/ : /^#[0-9a-fA-F]{6}$/);
    expect(blueprint.character.trim()).not.toBe("");
    expect(blueprint.suggestedTools.length).toBeGreaterThan(0);
    for (const tool of blueprint.suggestedTools) expect(TALENT_TOOLS).toContain(tool);
    expect(["read", "write", "elevated"]).toContain(blueprint.risk);
    expect(["lean", "standard", "deep"]).toContain(blueprint.budget);
    expect(blueprint.mission.trim()).not.toBe("");
    expect(blueprint.qualityBar.length).toBeGreaterThan(0);
    for (const item of blueprint.qualityBar) expect(item).toMatch(/^\S.*[^.\s]$/);
    expect(blueprint.avatar).toBe(OWN_AVATARS[blueprint.id as keyof typeof OWN_AVATARS]);
  });

  it.each(curated.map((blueprint) => [blueprint.id, blueprint] as const))("curated %s has three of each list and no localisation", (_id, blueprint) => {
    for (const list of [blueprint.traits, blueprint.capabilities, blueprint.tasks]) {
      expect([list.en.length, list.zh.length]).toEqual([3, 3]);
      expect([...list.en, ...list.zh].every((item) => item.trim() !== "")).toBe(true);
    }
    expect(blueprint.qualityBar).toHaveLength(3);
    expect(blueprint.sourceCatalog).toBeUndefined();
    expect(blueprint.localizationSourcePath).toBeUndefined();
    expect(blueprint.character).toMatch(/^[a-z0-9-]+$/);
  });

  it("converts the character of each imported entry from its department and id", () => {
    for (const blueprint of converted) expect(blueprint.character).toMatch(new RegExp(`^agency-${blueprint.department}-[0-9a-z]{5}$`));
  });
});

describe("the imported table", () => {
  it("holds 270 English and 38 Chinese-edition entries with their texts", () => {
    expect(countBy(IMPORTED_ENTRIES, (entry) => entry.sourceCatalog)).toEqual({ "agency-agents": 270, "agency-agents-zh": 38 });
    for (const entry of IMPORTED_ENTRIES) {
      expect([entry.name.en, entry.description.en, entry.vibe.en, entry.name.zh, entry.description.zh].every((text) => text.trim() !== "")).toBe(true);
      expect(entry.vibe.zh).toBe(entry.description.zh);
      expect(/^#[0-9a-fA-F]{6}$/.test(entry.color) || COLOUR_WORDS.has(entry.color)).toBe(true);
      expect(entry.emoji.trim()).not.toBe("");
    }
  });

  it("keeps the two telling rows", () => {
    const byId = (id: string) => IMPORTED_ENTRIES.find((entry) => entry.id === id);
    expect(byId("agency-agents/academic/anthropologist")).toMatchObject({
      sourceCatalog: "agency-agents",
      sourcePath: "academic/academic-anthropologist.md",
      localizationSourcePath: "academic/academic-anthropologist.md",
      division: "academic",
      name: { en: "Anthropologist", zh: "人类学家" },
      color: "#D97706",
      emoji: "🌍",
    });
    const ceo = byId("agency-agents-zh/company/chief-executive-officer");
    expect(ceo).toMatchObject({
      sourceCatalog: "agency-agents-zh",
      division: "company",
      name: { en: "Chief Executive Officer", zh: "首席执行官（CEO）" },
      color: "navy",
      emoji: "👔",
    });
    expect(ceo && "localizationSourcePath" in ceo).toBe(false);
  });
});

describe("the portraits", () => {
  const publicDir = fileURLToPath(new URL("../../../../public", import.meta.url));
  const committed = new Set(
    execFileSync("git", ["ls-files", "avatars/talent"], { cwd: publicDir, encoding: "utf8", timeout: 20_000 }).split("\n").filter(Boolean),
  );

  it.each(talentCatalogue.map((blueprint: TalentBlueprint) => [blueprintAvatar(blueprint)] as const))("%s is committed and decodes", (avatar) => {
    const file = avatar.slice(1);
    expect(committed.has(file)).toBe(true);
    expect(statSync(`${publicDir}/${file}`).size).toBeLessThan(8 * 1024);
    const decoded = spawnSync("dwebp", [file], { cwd: publicDir, encoding: "utf8", timeout: 20_000 });
    expect(decoded.status).toBe(0);
    expect(decoded.stderr).toContain("can be decoded (dimensions: 192 x 192");
  });

  it("leaves no portrait of a role that is not in the catalogue", () => {
    const named = new Set(talentCatalogue.map((blueprint) => blueprintAvatar(blueprint).slice(1)));
    expect([...committed].filter((file) => !named.has(file))).toEqual([]);
  });
});
