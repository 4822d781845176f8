// What the rendered slides say about their own layout: each slide carries
// its status, number, id and findings as data attributes, reported by the
// preview frame. Slides still measuring leave the layout unchecked.

import { isObject } from "../../../lib/json";

/** One slide's layout attributes, as the frame reports them. */
export interface SlideLayoutAttributes {
  readonly layoutStatus?: string;
  readonly slide?: string;
  readonly slideId?: string;
  readonly layoutFindings?: string;
  readonly layoutDetails?: string;
}

export interface LayoutFinding {
  readonly code: string;
  readonly blockId?: string;
  readonly relatedBlockId?: string;
  readonly overflowPx?: number;
  readonly axis?: "x" | "y";
}

export interface LayoutIssue {
  readonly page: number | null;
  readonly slideId: string;
  readonly findings: readonly LayoutFinding[];
}

export interface LayoutCheck {
  readonly checked: boolean;
  readonly issues: readonly LayoutIssue[];
}

export const UNCHECKED: LayoutCheck = { checked: false, issues: [] };
const CHECK_FAILED: LayoutCheck = { checked: true, issues: [{ page: null, slideId: "", findings: [{ code: "LAYOUT_CHECK_FAILED" }] }] };

const FINDING_KEYS: Readonly<Record<string, string>> = {
  LAYOUT_CONTENT_OVERFLOW: "presentationLayoutIssueContentOverflow",
  LAYOUT_TITLE_OVERLAP: "presentationLayoutIssueTitleOverlap",
  LAYOUT_FOOTER_OVERLAP: "presentationLayoutIssueFooterOverlap",
  LAYOUT_SAFE_AREA: "presentationLayoutIssueSafeArea",
  LAYOUT_BLOCK_OVERLAP: "presentationLayoutIssueBlockOverlap",
  LAYOUT_STRUCTURE_MISSING: "presentationLayoutIssueStructureMissing",
};

/** The dictionary key of a finding's text. */
export const layoutFindingKey = (code: string): string => FINDING_KEYS[code] ?? "presentationLayoutIssueUnknown";

const nonBlank = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";

function detailFinding(entry: Record<string, unknown>): LayoutFinding {
  const finding: { -readonly [K in keyof LayoutFinding]: LayoutFinding[K] } = { code: (entry.code as string).trim() };
  if (nonBlank(entry.blockId)) finding.blockId = entry.blockId;
  if (nonBlank(entry.relatedBlockId)) finding.relatedBlockId = entry.relatedBlockId;
  if (typeof entry.overflowPx === "number" && Number.isFinite(entry.overflowPx)) finding.overflowPx = Math.max(0, Math.round(entry.overflowPx));
  if (entry.axis === "x" || entry.axis === "y") finding.axis = entry.axis;
  return finding;
}

// The detail list when it parses and names at least one code; else nothing.
function details(text: string | undefined): LayoutFinding[] | null {
  if (text === undefined) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    if (!Array.isArray(parsed)) return null;
    const findings = parsed.filter((entry) => isObject(entry) && nonBlank(entry.code)).map((entry) => detailFinding(entry as Record<string, unknown>));
    return findings.length > 0 ? findings : null;
  } catch {
    return null;
  }
}

function findingsOf(slide: SlideLayoutAttributes): LayoutFinding[] {
  const detailed = details(slide.layoutDetails);
  if (detailed) return detailed;
  const codes = (slide.layoutFindings ?? "")
    .split(",")
    .map((code) => code.trim())
    .filter((code) => code !== "");
  return (codes.length > 0 ? codes : ["LAYOUT_CHECK_FAILED"]).map((code) => ({ code }));
}

function pageOf(value: string | undefined): number | null {
  const page = Number(value);
  return value !== undefined && /^\d+$/.test(value.trim()) && Number.isSafeInteger(page) && page > 0 ? page : null;
}

/** The check from the slides that carry a status; null means the frame could not be read. */
export function readLayout(slides: readonly SlideLayoutAttributes[] | null): LayoutCheck {
  if (slides === null) return CHECK_FAILED;
  const reporting = slides.filter((slide) => typeof slide.layoutStatus === "string");
  if (reporting.length === 0 || reporting.some((slide) => slide.layoutStatus === "pending")) return UNCHECKED;
  const issues = reporting.filter((slide) => slide.layoutStatus === "fail").map((slide) => ({ page: pageOf(slide.slide), slideId: slide.slideId ?? "", findings: findingsOf(slide) }));
  return { checked: true, issues };
}

/** One line of the technical details: "#", the page, the code, then the block and overflow when known. */
export function findingDetail(issue: LayoutIssue, finding: LayoutFinding): string {
  let line = `#${issue.page ?? "?"} · ${finding.code}`;
  if (finding.blockId) line += ` · ${finding.blockId}`;
  if (finding.overflowPx !== undefined) line += ` · ${finding.overflowPx}px${finding.axis ? ` ${finding.axis}` : ""}`;
  return line;
}
