// The quota notice of the selected colleague, from the Workspace view's
// account usage entries. Entries are outside input: anything malformed
// shows nothing.

import type { WorkspaceView } from "../../core/workspaceView";

export type UsageNotice = { readonly key: "ws.usage.limitNotice" } | { readonly key: "ws.usage.limitNoticeReset"; readonly resetAt: Date };

type Entry = Record<string, unknown>;

const isEntry = (value: unknown): value is Entry => typeof value === "object" && value !== null && !Array.isArray(value);

function entryFor(view: WorkspaceView, agentId: string): Entry | null {
  const usage = (view as { accountUsage?: unknown }).accountUsage;
  if (Array.isArray(usage)) return usage.find((entry): entry is Entry => isEntry(entry) && entry.agentId === agentId) ?? null;
  if (isEntry(usage) && Object.hasOwn(usage, agentId) && isEntry(usage[agentId])) return usage[agentId];
  return null;
}

export function usageNotice(view: WorkspaceView | null, agentId: string | null, now: number): UsageNotice | null {
  if (!view || !agentId) return null;
  const entry = entryFor(view, agentId);
  if (!entry || entry.state !== "limit_reached" || !isEntry(entry.view) || entry.view.fresh !== true) return null;
  const resetAt = typeof entry.resetAt === "string" || typeof entry.resetAt === "number" ? new Date(entry.resetAt) : null;
  if (resetAt && Number.isFinite(resetAt.getTime()) && resetAt.getTime() > now) return { key: "ws.usage.limitNoticeReset", resetAt };
  return { key: "ws.usage.limitNotice" };
}
