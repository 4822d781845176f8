// The engine's deliverable records, read leniently: what the office and the
// workbenches rely on, with anything missing read as empty.

import { isObject, isString, type JsonObject } from "../../../lib/json";

export type ArtifactKind = "presentation" | "spreadsheet" | "document";
export const PRESENTATION_MEDIA_TYPE = "application/vnd.quarnel.presentation+json";

export interface ArtifactEntry {
  readonly artifactId: string;
  readonly title: string;
  readonly kind: string;
  readonly extension: string;
  readonly mediaType: string;
  readonly updatedAt: string;
  readonly currentRevisionId: string;
}

export interface ArtifactList {
  readonly artifacts: readonly ArtifactEntry[];
  readonly invalid: number;
}

export interface ArtifactDetails {
  readonly artifactId: string;
  readonly title: string;
  readonly kind: string;
  readonly revisionId: string;
  readonly revisionCreatedAt: string;
  readonly extension: string;
  readonly byteSize: number;
  readonly sha256: string;
  // Presentations only: the document as the engine stores it.
  readonly project: JsonObject | null;
}

export interface RevisionEntry {
  readonly revisionId: string;
  readonly taskRunId: string;
  readonly createdAt: string;
}

export interface ValidationFinding {
  readonly severity: string;
  readonly code: string;
  readonly path: string;
}

export interface ValidationReport {
  readonly reportId: string;
  readonly revisionId: string;
  readonly snapshotDigest: string;
  readonly status: string;
  readonly createdAt: string;
  readonly findings: readonly ValidationFinding[];
}

export interface ExportReceipt {
  readonly receiptId: string;
  readonly revisionId: string;
  readonly format: string;
  readonly outputSha256: string;
}

const text = (value: unknown): string => (isString(value) ? value : "");
const objectOf = (value: unknown): JsonObject => (isObject(value) ? value : {});
const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export function readArtifactList(value: unknown): ArtifactList {
  const record = objectOf(value);
  const artifacts = listOf(record.artifacts)
    .filter(isObject)
    .map((entry) => ({
      artifactId: text(entry.artifactId),
      title: text(entry.title),
      kind: text(entry.kind),
      extension: text(entry.extension),
      mediaType: text(entry.mediaType),
      updatedAt: text(entry.updatedAt),
      currentRevisionId: text(entry.currentRevisionId),
    }))
    .filter((entry) => entry.artifactId !== "");
  const invalid = typeof record.invalid === "number" && Number.isFinite(record.invalid) ? record.invalid : 0;
  return { artifacts, invalid };
}

export function readDetails(value: unknown): ArtifactDetails {
  const record = objectOf(value);
  const artifact = objectOf(record.artifact);
  const revision = objectOf(record.currentRevision);
  const content = objectOf(record.content);
  return {
    artifactId: text(artifact.artifactId),
    title: text(artifact.title),
    kind: text(artifact.kind),
    revisionId: text(revision.revisionId),
    revisionCreatedAt: text(revision.createdAt),
    extension: text(content.extension),
    byteSize: typeof content.byteSize === "number" ? content.byteSize : 0,
    sha256: text(content.sha256),
    project: isObject(record.project) ? record.project : null,
  };
}

export function readRevisions(value: unknown): RevisionEntry[] {
  return listOf(objectOf(value).revisions)
    .filter(isObject)
    .map((entry) => ({ revisionId: text(entry.revisionId), taskRunId: text(entry.taskRunId), createdAt: text(entry.createdAt) }));
}

export function readReport(value: unknown): ValidationReport | null {
  const report = objectOf(objectOf(value).report);
  if (!isString(report.reportId)) return null;
  const findings = listOf(report.findings)
    .filter(isObject)
    .map((entry) => ({ severity: text(entry.severity), code: text(entry.code), path: text(entry.path) }));
  return {
    reportId: report.reportId,
    revisionId: text(report.revisionId),
    snapshotDigest: text(report.snapshotDigest),
    status: text(report.status),
    createdAt: text(report.createdAt),
    findings,
  };
}

export function readReceipt(value: unknown): ExportReceipt | null {
  const receipt = objectOf(objectOf(value).receipt);
  if (!isString(receipt.receiptId)) return null;
  return { receiptId: receipt.receiptId, revisionId: text(receipt.revisionId), format: text(receipt.format), outputSha256: text(objectOf(receipt.output).sha256) };
}

/** A presentation document: the deliverable kind, the ".kpres" content and its media type. */
export const isPresentationDocument = (entry: Pick<ArtifactEntry, "kind" | "extension" | "mediaType">): boolean =>
  entry.kind === "presentation" && entry.extension === ".kpres" && entry.mediaType === PRESENTATION_MEDIA_TYPE;

/** The last eight code units, upper-cased: how ids are shown. */
export const shortId = (id: string): string => id.slice(-8).toUpperCase();
