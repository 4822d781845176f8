// Which files the office imports and how, and the names exported copies get.

import type { ArtifactKind } from "./officeRecords";

export const IMPORT_EXTENSIONS: Readonly<Record<ArtifactKind, readonly string[]>> = {
  presentation: ["kpres", "json", "md", "markdown", "pptx", "ppt", "odp"],
  spreadsheet: ["xlsx", "xls", "csv", "ods"],
  document: ["docx", "doc", "odt", "rtf", "md", "txt"],
};

export const ALL_IMPORT_EXTENSIONS: readonly string[] = [...new Set(Object.values(IMPORT_EXTENSIONS).flat())];

export const FILTER_NAME_KEYS = {
  presentation: "artifactTypePresentation",
  spreadsheet: "artifactTypeSpreadsheet",
  document: "artifactTypeDocument",
  all: "deliverables",
} as const;

// Markdown is a presentation only when the person said so; without a kind
// it is a document like any other.
const DECK_EXTENSIONS_WITH_KIND = [".kpres", ".json", ".md", ".markdown"];
const DECK_EXTENSIONS_WITHOUT_KIND = [".kpres", ".json", ".markdown"];

function extensionOf(path: string): string {
  const name = path.split(/[/\\]/).pop() ?? "";
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(dot).toLowerCase() : "";
}

/** Whether the file goes through the presentation import or the generic one. */
export function importRoute(path: string, kind: ArtifactKind | undefined): "presentation" | "artifact" {
  const extension = extensionOf(path);
  if (kind === undefined) return DECK_EXTENSIONS_WITHOUT_KIND.includes(extension) ? "presentation" : "artifact";
  return kind === "presentation" && DECK_EXTENSIONS_WITH_KIND.includes(extension) ? "presentation" : "artifact";
}

const UNSAFE_IN_NAMES = /[\\/:*?"<>|]/g;

/** The suggested name of an exported copy, without its extension. */
export function exportFileName(title: string): string {
  const name = title.replace(UNSAFE_IN_NAMES, "-").replace(/\s+/g, " ").trim().slice(0, 160);
  return name === "" ? "Tavo export" : name;
}
