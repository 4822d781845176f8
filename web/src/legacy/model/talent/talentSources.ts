// Where the catalogue's roles come from: the two upstream catalogues, each
// pinned to one revision, with the rights-holder lines of its licence. The
// build fills these in (see the README's build settings), so no address or
// holder is written into the code.

import type { TalentCatalogueId } from "./talentTypes";

export interface TalentCatalogueSource {
  readonly name: string;
  /** 40 lower-case hex characters. */
  readonly revision: string;
  /** The public repository's address, without a trailing "/". */
  readonly baseUrl: string;
  readonly copyrightLines: readonly string[];
}

export interface TalentCatalogueSettings {
  readonly english: Omit<TalentCatalogueSource, "name">;
  readonly chinese: Omit<TalentCatalogueSource, "name">;
}

declare global {
  // Replaced by the build with the catalogue settings it was given.
  const __TAVO_TALENT_CATALOGUES__: TalentCatalogueSettings;
}

// Read on use, not at load, so tools that only need the catalogue's records
// can load these modules outside the front-end build.
export function catalogueSource(catalogue: TalentCatalogueId): TalentCatalogueSource {
  const settings = __TAVO_TALENT_CATALOGUES__;
  return catalogue === "agency-agents-zh"
    ? { name: "Agency Agents 中文版", ...settings.chinese }
    : { name: "Agency Agents", ...settings.english };
}

const MIT_TERMS = `Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.`;

/** The catalogue's MIT licence notice with its own rights holders. */
export function catalogueLicenceText(source: TalentCatalogueSource): string {
  return ["MIT License", "", ...source.copyrightLines, "", MIT_TERMS].join("\n");
}
