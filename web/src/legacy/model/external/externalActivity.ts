// The live activity of external sessions, built from the engine's
// `external.event.*` notifications.

import type { EngineEvent } from "../../engine/events";

export type ActivityItem =
  | { readonly id: string; readonly kind: "user" | "text" | "notice"; readonly text: string }
  | { readonly id: string; readonly kind: "tool"; readonly name: string; readonly text: string };

export interface ExternalApproval {
  readonly approvalId: string;
  readonly question: string;
  readonly allowAlways: boolean;
}

const text = (value: unknown): string => (typeof value === "string" ? value.trim() : "");

/** A turn starting keeps only a trailing user entry. */
export function activityAtTurnStart(items: readonly ActivityItem[]): ActivityItem[] {
  const last = items[items.length - 1];
  return last?.kind === "user" ? [last] : [];
}

/** Text deltas of one turn grow one entry while it is the last one. */
export function withTextDelta(items: readonly ActivityItem[], turnId: string, delta: string): ActivityItem[] {
  const id = `external-text:${turnId}`;
  const last = items[items.length - 1];
  if (last && last.id === id && last.kind === "text") return [...items.slice(0, -1), { ...last, text: last.text + delta }];
  return [...items, { id, kind: "text", text: delta }];
}

export function toolItem(event: EngineEvent, turnId: string, n: number): ActivityItem {
  return { id: `external-tool:${turnId}:${n}`, kind: "tool", name: text(event.name), text: text(event.preview) };
}

export function noticeItem(event: EngineEvent, turnId: string, n: number): ActivityItem {
  return { id: `external-notice:${turnId}:${n}`, kind: "notice", text: text(event.text) };
}

export function approvalOf(event: EngineEvent): ExternalApproval | null {
  if (typeof event.approvalId !== "string" || event.approvalId === "") return null;
  return { approvalId: event.approvalId, question: text(event.question), allowAlways: event.allowAlways === true };
}
