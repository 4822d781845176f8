// Which coding sessions a conversation may link to, in what order, and how
// each is labelled; every link request is raced against a time limit.

import type { ExternalSession } from "../externalRecords";

export const LINK_SOURCES = ["codex", "claude", "runtime"] as const;
export const LINK_PAGE = 30;
export const LINK_TIMEOUT_MS = 15_000;
export const SEARCH_LIMIT = 200;

export interface LinkLabels {
  readonly managed: string;
  readonly recoverFirst: string;
  readonly running: string;
  readonly awaitingInput: string;
  readonly available: string;
}

export function isLinkable(session: ExternalSession): boolean {
  if (!(LINK_SOURCES as readonly string[]).includes(session.sourceId)) return false;
  if (session.origin === "subAgent" || session.ephemeral) return false;
  return session.sourceId !== "runtime" || session.agentKind === "codex" || session.agentKind === "claude";
}

export const needsRecovery = (session: ExternalSession): boolean => ["stored", "error", "unknown"].includes(session.state);

/** Linkable sessions once each, searched, those needing recovery last, then newest first and by id. */
export function pickerSessions(sessions: readonly ExternalSession[], search: string): ExternalSession[] {
  const needle = search.slice(0, SEARCH_LIMIT).trim().toLowerCase();
  const seen = new Set<string>();
  const kept = sessions.filter((session) => {
    if (!isLinkable(session) || seen.has(session.id)) return false;
    seen.add(session.id);
    if (needle === "") return true;
    return [session.title, session.workspaceName, session.sourceId, session.agentKind].join(" ").toLowerCase().includes(needle);
  });
  return kept.sort((a, b) => {
    const recovery = Number(needsRecovery(a)) - Number(needsRecovery(b));
    if (recovery !== 0) return recovery;
    if (a.updatedAt !== b.updatedAt) return a.updatedAt < b.updatedAt ? 1 : -1;
    return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
  });
}

const claudeKind = (session: ExternalSession) => session.sourceId === "claude" || session.agentKind === "claude";

export function linkLabel(session: ExternalSession, labels: LinkLabels): string {
  if (session.sourceId === "runtime") return `${labels.managed}${session.agentKind === "claude" ? "Claude Code" : "Codex"}`;
  return session.sourceId === "claude" ? "Claude Code" : "Codex";
}

export const engineMark = (session: ExternalSession): string => (claudeKind(session) ? "CL" : "CX");

export function linkStateLabel(session: ExternalSession, labels: LinkLabels): string {
  if (needsRecovery(session)) return labels.recoverFirst;
  if (session.state === "working") return labels.running;
  if (session.state === "waiting") return labels.awaitingInput;
  return labels.available;
}

/** The id's tail and the minute it changed, as a choice's fine print. */
export const choiceStamp = (session: ExternalSession): string => `${session.id.slice(-8)} · ${session.updatedAt.slice(0, 16).replace("T", " ")}`;

/** Fails the call with `message` when it takes longer than the limit. */
export function withTimeLimit<T>(call: Promise<T>, message: string, limitMs = LINK_TIMEOUT_MS): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new Error(message)), limitMs);
  });
  return Promise.race([call, limit]).finally(() => clearTimeout(timer));
}
