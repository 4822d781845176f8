import { describe, expect, it } from "vitest";
import { convertImportedEntry, importedAccent, importedDepartment, importedUsername, talentHash } from "./talentConversion";
import type { ImportedDivision, ImportedTalentEntry } from "./talentTypes";

const entry = (id: string, division: ImportedDivision, overrides: Partial<ImportedTalentEntry> = {}): ImportedTalentEntry => ({
  id,
  sourceCatalog: "agency-agents",
  sourcePath: `${division}/${id.split("/").pop()}.md`,
  division,
  name: { en: "Role", zh: "角色" },
  description: { en: "Does the role.", zh: "负责该角色。" },
  vibe: { en: "Steady.", zh: "负责该角色。" },
  color: "blue",
  emoji: "🙂",
  ...overrides,
});

describe("talentHash", () => {
  it.each([
    ["abc", "07aigaz"],
    ["", "0ztntfp"],
    ["agency-agents/academic/anthropologist", "1mkto9z"],
  ])("hashes %j to %s", (text, hash) => {
    expect(talentHash(text)).toBe(hash);
  });
});

describe("importedUsername", () => {
  const longRole = `${"a".repeat(55)}-${"b".repeat(20)}`;
  it.each([
    ["a three-part id", "agency-agents/academic/historian", "historian"],
    ["a four-part id", "agency-agents/game-development/unity/unity-architect", "unity-unity-architect"],
    ["characters outside the username set", "agency-agents/x/c++ Dev.v2!", "c-ev.v2"],
    ["exactly 64 characters", `agency-agents/x/${"c".repeat(64)}`, "c".repeat(64)],
    // 56 characters end in "-", which is dropped before the suffix.
    ["over 64 characters", `agency-agents/specialized/${longRole}`, `${"a".repeat(55)}-1eijaiy`],
  ])("takes %s", (_case, id, username) => {
    const taken = new Set<string>();
    expect(importedUsername({ id, sourcePath: "x.md" }, taken)).toBe(username);
    expect(taken.has(username)).toBe(true);
  });

  it("falls back to the source path's hash when the candidate is taken", () => {
    const taken = new Set(["ui-designer"]);
    const username = importedUsername({ id: "agency-agents/design/ui-designer", sourcePath: "design/design-ui-designer.md" }, taken);
    expect(username).toBe("ui-designer-06sbu3u");
    expect(taken).toEqual(new Set(["ui-designer", "ui-designer-06sbu3u"]));
  });
});

describe("importedDepartment", () => {
  it.each<[string, ImportedTalentEntry, string]>([
    ["company", entry("agency-agents-zh/company/chief-executive-officer", "company"), "leadership"],
    ["hr", entry("agency-agents-zh/hr/recruiter", "hr"), "people"],
    ["legal", entry("agency-agents-zh/legal/policy-writer", "legal"), "legal"],
    ["supply-chain", entry("agency-agents-zh/supply-chain/route-optimizer", "supply-chain"), "supply-chain"],
    ["pricing-analyst", entry("agency-agents/specialized/pricing-analyst", "specialized"), "finance"],
    ["salesforce-architect", entry("agency-agents/specialized/salesforce-architect", "specialized"), "sales"],
    ["resume-tailor", entry("agency-agents/specialized/resume-tailor", "specialized"), "people"],
    ["healthcare-customer-service", entry("agency-agents/specialized/healthcare-customer-service", "specialized"), "healthcare"],
    // Finance is tried before healthcare.
    ["medical-billing-coding", entry("agency-agents/specialized/medical-billing-coding", "specialized"), "finance"],
    ["a name that reads presales", entry("agency-agents/specialized/bids", "specialized", { name: { en: "Presales Lead", zh: "售前" } }), "sales"],
    ["a division that is a department", entry("agency-agents/gis/analyst", "gis"), "gis"],
    ["anything else", entry("agency-agents/specialized/travel-planner", "specialized"), "specialized"],
  ])("%s", (_case, imported, department) => {
    expect(importedDepartment(imported)).toBe(department);
  });
});

describe("importedAccent", () => {
  it.each([
    ["hex, lower-cased", "agency-agents/academic/anthropologist", "#D97706", "#d97706"],
    ["a palette word, trimmed and lower-cased", "agency-agents/x/a", " Teal ", "#278e8d"],
    ["grey as gray", "agency-agents/x/a", "grey", "#6d7180"],
    // Hash 1f0786a: "a" is 10, 10 mod 5 is 0.
    ["navy from the fallback list", "agency-agents-zh/company/chief-executive-officer", "navy", "#3977c3"],
    // Hash 0duk8rx: "x" is 33, 33 mod 5 is 3.
    ["amber from the fallback list", "agency-agents/design/image-prompt-engineer", "amber", "#d87a31"],
    ["a short hex as an unknown word", "agency-agents/design/image-prompt-engineer", "#abc", "#d87a31"],
  ])("%s", (_case, id, color, accent) => {
    expect(importedAccent({ id, color })).toBe(accent);
  });
});

describe("convertImportedEntry", () => {
  const anthropologist: ImportedTalentEntry = {
    id: "agency-agents/academic/anthropologist",
    sourceCatalog: "agency-agents",
    sourcePath: "academic/academic-anthropologist.md",
    localizationSourcePath: "academic/academic-anthropologist.md",
    division: "academic",
    name: { en: "Anthropologist", zh: "人类学家" },
    description: { en: "Studies cultures.", zh: "研究文化。" },
    vibe: { en: "Curious.", zh: "研究文化。" },
    color: "#D97706",
    emoji: "🌍",
  };

  it("converts the anthropologist by rule", () => {
    const blueprint = convertImportedEntry(anthropologist, "anthropologist");
    expect(blueprint).toMatchObject({
      id: anthropologist.id,
      version: "1.0.0",
      sourceCatalog: "agency-agents",
      localizationSourcePath: "academic/academic-anthropologist.md",
      username: "anthropologist",
      department: "academic",
      title: anthropologist.name,
      bio: { en: "Curious.", zh: "研究文化。" },
      accent: "#d97706",
      character: "agency-academic-1mkto",
      risk: "read",
      budget: "deep",
      suggestedTools: ["read_file", "web_search"],
      capabilities: { en: ["Academic", "Anthropologist", "structured delivery"], zh: ["学术研究", "人类学家", "结构化交付"] },
      tasks: {
        en: ["Assess a Anthropologist brief", "Execute a bounded Anthropologist assignment", "Review and verify the outcome"],
        zh: ["分析人类学家业务需求", "执行边界明确的人类学家任务", "复核结果并提交证据"],
      },
      mission: "Studies cultures. Working style: Curious.",
      curation: "community",
    });
    expect(blueprint.avatar).toBeUndefined();
  });

  it.each<[string, Partial<ImportedTalentEntry>, string]>([
    ["without a vibe", { vibe: { en: "", zh: "" } }, "Studies cultures."],
    ["with a vibe equal to the description", { vibe: { en: "Studies cultures.", zh: "" } }, "Studies cultures."],
    ["with neither", { vibe: { en: "", zh: "" }, description: { en: "", zh: "" } }, "Anthropologist specialist"],
  ])("writes the mission %s", (_case, overrides, mission) => {
    expect(convertImportedEntry({ ...anthropologist, ...overrides }, "anthropologist").mission).toBe(mission);
  });

  it("copies a localisation path only when there is one", () => {
    const { localizationSourcePath: _dropped, ...withoutPath } = anthropologist;
    expect("localizationSourcePath" in convertImportedEntry(withoutPath, "anthropologist")).toBe(false);
  });

  it.each<[ImportedDivision, string, string, string[]]>([
    ["company", "elevated", "deep", ["read_file", "web_search"]],
    ["marketing", "write", "standard", ["read_file", "web_search", "write_file"]],
    ["engineering", "write", "standard", ["read_file", "grep", "edit_file", "bash"]],
    ["supply-chain", "elevated", "standard", ["read_file", "write_file"]],
  ])("gives %s its risk, budget and tools", (division, risk, budget, tools) => {
    const blueprint = convertImportedEntry(entry(`agency-agents/${division}/role`, division), "role");
    expect([blueprint.risk, blueprint.budget, blueprint.suggestedTools]).toEqual([risk, budget, tools]);
  });
});
