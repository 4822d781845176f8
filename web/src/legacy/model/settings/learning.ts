// The reviewed learning ledger as the page shows it: the records, the four
// tabs and their counts, each record's index, actions and latest evidence.

import { isObject } from "../../../lib/json";

export type LearningTab = "review" | "active" | "organization" | "history";
export const LEARNING_TABS: readonly LearningTab[] = ["review", "active", "organization", "history"];

export interface Evidence {
  readonly id: string;
  readonly summary: string;
  readonly source: string;
  readonly observedAt: string;
}

export interface LearningRecord {
  readonly id: string;
  readonly status: string;
  readonly scope: string;
  readonly kind: string;
  readonly revision: number;
  readonly updatedAt: string;
  readonly patternKey: string;
  readonly summary: string;
  readonly rationale?: string;
  readonly stability: string;
  readonly occurrenceCount: number;
  readonly distinctTaskCount: number;
  readonly evidence: readonly Evidence[];
}

export interface LearningLedger {
  readonly learnings: readonly LearningRecord[];
  readonly summary: { readonly total: number; readonly approved: number; readonly stable: number; readonly pending: number };
  readonly organization: { readonly active: boolean; readonly syncAvailable: boolean; readonly submitAvailable: boolean };
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

function readEvidence(value: unknown): Evidence[] {
  if (!Array.isArray(value)) return [];
  return value.filter(isObject).map((item) => ({ id: text(item.id), summary: text(item.summary), source: text(item.source), observedAt: text(item.observedAt) }));
}

function readRecord(value: unknown): LearningRecord | null {
  if (!isObject(value) || typeof value.id !== "string") return null;
  return {
    id: value.id,
    status: text(value.status),
    scope: text(value.scope),
    kind: text(value.kind),
    revision: count(value.revision),
    updatedAt: text(value.updatedAt),
    patternKey: text(value.patternKey),
    summary: text(value.summary),
    ...(typeof value.rationale === "string" && value.rationale ? { rationale: value.rationale } : {}),
    stability: text(value.stability),
    occurrenceCount: count(value.occurrenceCount),
    distinctTaskCount: count(value.distinctTaskCount),
    evidence: readEvidence(value.evidence),
  };
}

export function readLedger(value: unknown): LearningLedger {
  const source = isObject(value) ? value : {};
  const summary = isObject(source.summary) ? source.summary : {};
  const organization = isObject(source.organization) ? source.organization : {};
  return {
    learnings: (Array.isArray(source.learnings) ? source.learnings : []).map(readRecord).filter((record): record is LearningRecord => record !== null),
    summary: { total: count(summary.total), approved: count(summary.approved), stable: count(summary.stable), pending: count(summary.pending) },
    organization: { active: organization.active === true, syncAvailable: organization.syncAvailable === true, submitAvailable: organization.submitAvailable === true },
  };
}

const IN_TAB: Record<LearningTab, (record: LearningRecord) => boolean> = {
  review: (record) => record.status === "pending" || record.status === "submitted",
  active: (record) => record.status === "approved",
  organization: (record) => record.scope === "organization",
  history: (record) => record.status === "rejected" || record.status === "revoked",
};

export const recordsOf = (ledger: LearningLedger, tab: LearningTab): LearningRecord[] => ledger.learnings.filter(IN_TAB[tab]);

/** The count beside a tab: "In force" counts what the engine summarised. */
export function tabCount(ledger: LearningLedger, tab: LearningTab): number {
  return tab === "active" ? ledger.summary.approved : recordsOf(ledger, tab).length;
}

/** "R07" for revision 7, "R123" for 123. */
export const recordIndex = (record: LearningRecord): string => `R${String(record.revision).padStart(2, "0")}`;

export type LearningAction = "approve" | "reject" | "revoke" | "submit";

export interface RecordActions {
  readonly actions: readonly { readonly action: LearningAction; readonly enabled: boolean }[];
  readonly submittedBadge: boolean;
}

/** What a record offers; busy disables everything on top. */
export function actionsFor(record: LearningRecord, ledger: LearningLedger): RecordActions {
  if (record.scope !== "organization") {
    if (record.status === "pending") return { actions: [{ action: "approve", enabled: true }, { action: "reject", enabled: true }], submittedBadge: false };
    if (record.status === "approved") return { actions: [{ action: "revoke", enabled: true }], submittedBadge: false };
    return { actions: [], submittedBadge: false };
  }
  if (record.status === "pending") {
    return { actions: [{ action: "submit", enabled: record.stability === "stable" && ledger.organization.submitAvailable }], submittedBadge: false };
  }
  return { actions: [], submittedBadge: record.status === "submitted" };
}

/** The last three evidence items, newest first. */
export const latestEvidence = (record: LearningRecord): Evidence[] => record.evidence.slice(-3).reverse();

export function formatLearningTime(iso: string, locale: "en" | "zh"): string {
  const time = Date.parse(iso);
  if (!iso || Number.isNaN(time)) return "—";
  return new Intl.DateTimeFormat(locale === "zh" ? "zh-CN" : "en-US", { month: "short", day: "2-digit", hour: "2-digit", minute: "2-digit" }).format(time);
}
