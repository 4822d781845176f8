// When a check counts and what it lets out: a report speaks only for the
// exact revision and content it checked.

import type { ArtifactDetails, ExportReceipt, ValidationReport } from "./officeRecords";

export type PresentationFormat = "json" | "html" | "pdf" | "pptx";
export const PRESENTATION_FORMATS: readonly PresentationFormat[] = ["json", "html", "pdf", "pptx"];

export const FORMAT_TITLE_KEYS: Readonly<Record<PresentationFormat, string>> = {
  json: "presentationExportJson",
  html: "presentationExportHtml",
  pdf: "presentationExportPdf",
  pptx: "presentationExportPptx",
};

type Current = Pick<ArtifactDetails, "revisionId" | "sha256">;

/** The report when it checked the current revision with this very content, else null. */
export function reportInForce(report: ValidationReport | null, details: Current | null): ValidationReport | null {
  if (!report || !details) return null;
  return report.revisionId === details.revisionId && report.snapshotDigest === details.sha256 ? report : null;
}

/** Whether an export may reuse the stored report instead of checking again. */
export const reusesReport = (report: ValidationReport | null, details: Current | null): boolean =>
  reportInForce(report, details)?.status === "pass";

/** Whether a report with this status lets the format out; "revise" still allows JSON of a presentation. */
export function exportAllowed(status: string, format: PresentationFormat | null): boolean {
  return status === "pass" || (format === "json" && status === "revise");
}

/** The receipt when it is for the current revision and its output matches the content. */
export function receiptInForce(receipt: ExportReceipt | null, details: Current | null): ExportReceipt | null {
  if (!receipt || !details) return null;
  return receipt.revisionId === details.revisionId && receipt.outputSha256 === details.sha256 ? receipt : null;
}
