// What happens to a composed message before it goes out: a colleague's
// schedule phrase becomes a card to confirm, and a model chosen for the next
// turn is put in force first, holding the message when the engine cannot
// take it yet.

import { runtimeText, type Locale } from "./runtimeTexts";
import { interceptSchedule, type ScheduleDrafts } from "./scheduleDrafts";
import type { ApplyResult } from "./stagedModels";

export type GateVerdict =
  | { readonly kind: "send"; readonly expected?: { readonly model: string; readonly effort: string } }
  // Handled another way (a schedule card).
  | { readonly kind: "taken" }
  // Given back to the composer.
  | { readonly kind: "held" };

export interface SendGateHost {
  zone(): string;
  agentOf(sessionId: string): string | null;
  features(): ReadonlySet<string>;
  locale(): Locale;
  busy(sessionId: string): boolean;
  applyStaged(sessionId: string): Promise<ApplyResult>;
  staged(sessionId: string): { readonly model: string; readonly effort: string } | null;
  // Whether the engine takes a submission that starts only when idle.
  canSubmit(): boolean;
  setError(text: string): void;
  readonly schedules: Pick<ScheduleDrafts, "propose">;
}

export async function gateSend(host: SendGateHost, sessionId: string, text: string, hasAttachments: boolean): Promise<GateVerdict> {
  const agentRef = host.agentOf(sessionId);
  const found = interceptSchedule({ zone: host.zone(), sessionId, agentRef, text, hasAttachments }, host.features(), host.locale());
  if (found.kind === "draft" && agentRef) {
    host.schedules.propose(sessionId, agentRef, found.draft);
    return { kind: "taken" };
  }
  if (found.kind === "refused") {
    host.setError(found.error);
    return { kind: "held" };
  }
  // During a turn the choice waits for the turn's end instead.
  if (host.busy(sessionId)) return { kind: "send" };
  const staged = host.staged(sessionId);
  const applied = await host.applyStaged(sessionId);
  if (applied === "deferred" && staged && host.canSubmit()) return { kind: "send", expected: { model: staged.model, effort: staged.effort } };
  if (applied === "deferred" || applied === "failed") {
    host.setError(runtimeText(host.locale(), applied === "failed" ? "stageFailed" : "stageDeferred"));
    return { kind: "held" };
  }
  return { kind: "send" };
}
