// The rules of the coding sessions view that do not depend on React or the
// engine: labels, command-id keys, when an outcome is uncertain, what the
// composer offers, and the list's order and search.

import type { ExternalSession, ExternalSource, ExternalTranscript } from "./externalRecords";

export const MESSAGE_LIMIT = 240;
export const NO_ACTIVE_TURN = "no-active-turn";

export const cut = (message: string): string => message.slice(0, MESSAGE_LIMIT);
export const messageOf = (error: unknown): string => cut(error instanceof Error ? error.message : String(error));

const UNCERTAIN_EXACT = ["connection closed", "not connected"];
const UNCERTAIN_PARTS = ["idempotency result could not be saved", "inspect the provider-native session before retrying"];

/** Whether the engine may have run a command although the call failed. */
export function isUncertainOutcome(error: unknown, connected: boolean): boolean {
  if (!connected) return true;
  const message = (error instanceof Error ? error.message : String(error)).toLowerCase();
  return UNCERTAIN_EXACT.includes(message.trim()) || UNCERTAIN_PARTS.some((part) => message.includes(part));
}

export const submitKey = (text: string): string => text;
export const steerKey = (text: string, expectedTurnId: string | null): string => JSON.stringify({ text, expectedTurnId });
export const interruptKey = (turnId: string | null): string => turnId ?? NO_ACTIVE_TURN;

const BADGES: Record<string, string> = { runtime: "TV", codex: "CX", opencode: "OC", agy: "AG" };
export const sourceBadge = (sourceId: string): string => BADGES[sourceId] ?? "CL";

const SOURCE_NAMES: Record<string, string> = { codex: "Codex", opencode: "OpenCode", agy: "Antigravity" };
export function sessionSourceLabel(session: Pick<ExternalSession, "sourceId" | "agentKind">): string {
  if (session.sourceId === "runtime") return `Tavo Live · ${session.agentKind === "claude" ? "Claude Code" : "Codex"}`;
  return SOURCE_NAMES[session.sourceId] ?? "Claude Code";
}

const SOURCE_STATE_KEYS: Record<string, string> = {
  ready: "externalSourceReady",
  adapter_required: "externalSourceAdapterRequired",
  not_installed: "externalSourceNotInstalled",
  error: "externalSourceError",
};
export const sourceStateKey = (state: string): string => SOURCE_STATE_KEYS[state] ?? "externalSourceError";

const SESSION_STATES = ["stored", "idle", "working", "waiting", "error"];
export const sessionStateKey = (state: string): string =>
  SESSION_STATES.includes(state) ? `externalState${state[0]!.toUpperCase()}${state.slice(1)}` : "externalStateUnknown";

export const roleKey = (role: string): string =>
  role === "user" ? "externalSessionsYou" : role === "assistant" ? "externalSessionsAssistant" : "externalSessionsSystem";

/** Two digits with a leading zero, as the control bar counts. */
export const twoDigits = (count: number): string => String(Math.max(0, count)).padStart(2, "0");

export type Phase = "" | "turn" | "resume" | "interrupt" | "remove";

export interface ComposerInput {
  readonly phase: Phase;
  readonly source: ExternalSource | null;
  readonly session: ExternalSession;
  readonly transcript: ExternalTranscript;
  readonly approvalPending: boolean;
  readonly questionOpen: boolean;
}

export interface ComposerRules {
  readonly steer: boolean;
  readonly titleKey: string;
  readonly bodyKey: string;
  readonly placeholderKey: string;
  readonly sendKey: string;
  readonly disabled: boolean;
  readonly showStop: boolean;
  readonly stopDisabled: boolean;
}

export function composerRules({ phase, source, session, transcript, approvalPending, questionOpen }: ComposerInput): ComposerRules {
  const steer = phase === "turn" && source?.capabilities.steer === true;
  const claude = session.agentKind === "claude" || session.sourceId === "claude";
  const heading = steer
    ? "externalSessionsFollowUp"
    : phase === "turn"
      ? "externalSessionsWait"
      : transcript.controlMode === "live"
        ? claude
          ? "externalSessionsLiveClaude"
          : "externalSessionsLiveCodex"
        : "externalSessionsWritable";
  return {
    steer,
    titleKey: `${heading}Title`,
    bodyKey: `${heading}Body`,
    placeholderKey: steer ? "externalSessionsFollowUpPlaceholder" : "externalSessionsComposerPlaceholder",
    sendKey: steer ? "externalSessionsFollowUpSend" : "externalSessionsSend",
    disabled: approvalPending || questionOpen || (phase !== "" && !steer),
    showStop: phase === "turn" || phase === "interrupt" || approvalPending,
    stopDisabled: phase === "interrupt",
  };
}

export type InspectorView = "details" | "terminal";

export const hasTerminal = (session: ExternalSession, source: ExternalSource | null): boolean =>
  session.sourceId === "runtime" && source?.capabilities.terminalView === true;

export function defaultInspectorView(session: ExternalSession, source: ExternalSource | null): InspectorView {
  return hasTerminal(session, source) && (session.state === "waiting" || session.state === "error") ? "terminal" : "details";
}

/** The sidebar's list: newest first, then by id; a search keeps what mentions it. */
export function visibleSessions(sessions: readonly ExternalSession[], search: string): ExternalSession[] {
  const needle = search.trim().toLowerCase();
  const kept = needle === "" ? [...sessions] : sessions.filter((session) =>
    [session.title, session.workspaceName, session.sourceId, session.origin, session.state].join(" ").toLowerCase().includes(needle),
  );
  return kept.sort((a, b) => (a.updatedAt === b.updatedAt ? (a.id < b.id ? -1 : a.id > b.id ? 1 : 0) : a.updatedAt < b.updatedAt ? 1 : -1));
}
