import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { readTalentCatalogueSettings } from "./talentCatalogueSettings.ts";

const folder = mkdtempSync(join(tmpdir(), "talent-settings-"));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const catalogue = { revision: "0123456789abcdef0123456789abcdef01234567", baseUrl: "https://example.invalid/catalogue", copyrightLines: ["Copyright (c) 2025 Someone"] };

function settingsFile(content: unknown): string {
  const file = join(folder, `${Math.random().toString(36).slice(2)}.json`);
  writeFileSync(file, typeof content === "string" ? content : JSON.stringify(content), { flag: "wx", mode: 0o600 });
  return file;
}

describe("readTalentCatalogueSettings", () => {
  it("reads the committed defaults", () => {
    const settings = readTalentCatalogueSettings();
    expect(settings.english.revision).toMatch(/^[0-9a-f]{40}$/);
    expect(settings.chinese.baseUrl).toMatch(/^https:\/\/example\.invalid\//);
    expect(settings.chinese.copyrightLines).toHaveLength(2);
  });

  it("reads a file the build hands it", () => {
    const file = settingsFile({ english: catalogue, chinese: { ...catalogue, copyrightLines: ["One", "Two"] } });
    expect(readTalentCatalogueSettings(file)).toEqual({ english: catalogue, chinese: { ...catalogue, copyrightLines: ["One", "Two"] } });
  });

  it.each([
    ["text that is not JSON", "{", /cannot be read as JSON/],
    ["a missing catalogue", { english: catalogue }, /"chinese" is not an object/],
    ["an upper-case revision", { english: { ...catalogue, revision: catalogue.revision.toUpperCase() }, chinese: catalogue }, /english\.revision/],
    ["a short revision", { english: catalogue, chinese: { ...catalogue, revision: "abc" } }, /chinese\.revision/],
    ["a plain http address", { english: { ...catalogue, baseUrl: "http://example.invalid/x" }, chinese: catalogue }, /english\.baseUrl/],
    ["a trailing slash", { english: { ...catalogue, baseUrl: "https://example.invalid/x/" }, chinese: catalogue }, /english\.baseUrl/],
    ["an address with a query", { english: { ...catalogue, baseUrl: "https://example.invalid/x?y=1" }, chinese: catalogue }, /english\.baseUrl/],
    ["no holder", { english: { ...catalogue, copyrightLines: [] }, chinese: catalogue }, /english\.copyrightLines/],
    ["a holder line with a line break", { english: catalogue, chinese: { ...catalogue, copyrightLines: ["A\nB"] } }, /chinese\.copyrightLines/],
  ])("refuses %s", (_case, content, message) => {
    expect(() => readTalentCatalogueSettings(settingsFile(content))).toThrow(message);
  });
});
