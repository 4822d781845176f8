// The talent catalogue's upstream sources (revision, repository address and
// licence holders of each catalogue) are settings of the build. CMake writes
// the chosen ones to a file named by TAVO_TALENT_CATALOGUES; without it the
// committed defaults apply. A malformed file stops the build rather than
// shipping a broken source address or licence notice.

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

export interface CatalogueSettings {
  readonly revision: string;
  readonly baseUrl: string;
  readonly copyrightLines: readonly string[];
}

export interface TalentCatalogueSettings {
  readonly english: CatalogueSettings;
  readonly chinese: CatalogueSettings;
}

const DEFAULTS = fileURLToPath(new URL("../talent-catalogues.json", import.meta.url));
const REVISION = /^[0-9a-f]{40}$/;
const BASE_URL = /^https:\/\/[^\s/?#]+(\/[^\s?#]*[^\s/?#])?$/;
const CONTROL = /[\u0000-\u001f\u007f]/;

function fail(file: string, what: string): never {
  throw new Error(`${file}: ${what}`);
}

function readCatalogue(file: string, key: string, value: unknown): CatalogueSettings {
  if (typeof value !== "object" || value === null) fail(file, `"${key}" is not an object`);
  const { revision, baseUrl, copyrightLines } = value as Record<string, unknown>;
  if (typeof revision !== "string" || !REVISION.test(revision)) fail(file, `"${key}.revision" is not 40 lower-case hex characters`);
  if (typeof baseUrl !== "string" || !BASE_URL.test(baseUrl)) fail(file, `"${key}.baseUrl" is not an https address without a trailing "/"`);
  const lines = Array.isArray(copyrightLines) ? copyrightLines : [];
  const valid = lines.length > 0 && lines.every((line) => typeof line === "string" && line.trim() !== "" && !CONTROL.test(line));
  if (!valid) fail(file, `"${key}.copyrightLines" must be one or more non-empty single lines`);
  return { revision, baseUrl, copyrightLines: lines as string[] };
}

export function readTalentCatalogueSettings(file: string = process.env.TAVO_TALENT_CATALOGUES || DEFAULTS): TalentCatalogueSettings {
  let parsed: unknown;
  try {
    parsed = JSON.parse(readFileSync(file, "utf8"));
  } catch (error) {
    fail(file, `cannot be read as JSON (${(error as Error).message})`);
  }
  const settings = (parsed ?? {}) as Record<string, unknown>;
  return { english: readCatalogue(file, "english", settings.english), chinese: readCatalogue(file, "chinese", settings.chinese) };
}
