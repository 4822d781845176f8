// What a panel or page is about, read from its names, so the dock can label it.
import type { SurfaceKind } from "./surfaceTabs";

const word = (alternatives: string) => new RegExp(`(?:^|[\\s._-])(${alternatives})(?:$|[\\s._-])`, "i");

const PATTERNS: readonly (readonly [SurfaceKind, RegExp])[] = [
  ["browser", word("browser|chrome|web")],
  ["presentation", word("pptx?|slides?|presentation")],
  ["spreadsheet", word("xlsx?|excel|sheet|spreadsheet")],
  ["document", word("docx?|document|writer")],
  ["design", word("design|figma|preview")],
];

export function classifySurfaceKind(...labels: readonly string[]): SurfaceKind {
  const text = labels.join(" ");
  return PATTERNS.find(([, pattern]) => pattern.test(text))?.[0] ?? "capability";
}
