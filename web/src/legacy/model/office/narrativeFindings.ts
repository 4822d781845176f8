// The story-level findings of a presentation check that still need work,
// each with what is wrong and how to fix it.

import type { ValidationReport } from "./officeRecords";

const PREFIX = "PRESENTATION_NARRATIVE_";
const NAMES: Readonly<Record<string, string>> = {
  DUPLICATE_MESSAGE: "DuplicateMessage",
  REPEATED_TITLE: "RepeatedTitle",
  GENERIC_HEADING: "GenericHeading",
  REDUNDANT_HEADING: "RedundantHeading",
  DUPLICATE_BODY: "DuplicateBody",
  REPETITIVE_COMPOSITION: "RepetitiveComposition",
  VISUAL_MONOTONY: "VisualMonotony",
};

export interface NarrativeFinding {
  readonly code: string;
  readonly issueKey: string;
  readonly fixKey: string;
  // The slide the finding points at, from a path "slides/<id>".
  readonly slideId: string | null;
}

export function narrativeFindings(report: ValidationReport | null): NarrativeFinding[] {
  if (!report) return [];
  return report.findings
    .filter((finding) => finding.severity !== "info" && finding.code.startsWith(PREFIX))
    .map((finding) => {
      const name = NAMES[finding.code.slice(PREFIX.length)];
      return {
        code: finding.code,
        issueKey: name ? `presentationQualityIssue${name}` : "presentationLayoutIssueUnknown",
        fixKey: name ? `presentationQualityFix${name}` : "presentationQualityIssueImpact",
        slideId: finding.path.startsWith("slides/") ? finding.path.slice("slides/".length) : null,
      };
    });
}
