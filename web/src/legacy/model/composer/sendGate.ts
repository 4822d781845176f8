// What happens to a composed message before it goes out: a colleague's
// schedule phrase becomes a card to confirm, and a model chosen for the next
// turn is put in force first, holding the message when the engine cannot
// take it yet.

import type { Locale } from "./runtimeTexts";
import { interceptSchedule, type ScheduleDrafts } from "./scheduleDrafts";
import type { ApplyResult } from "./stagedModels";

export type GateVerdict = "send" | "taken" | "held";

export interface SendGateHost {
  zone(): string;
  agentOf(sessionId: string): string | null;
  features(): ReadonlySet<string>;
  locale(): Locale;
  busy(sessionId: string): boolean;
  applyStaged(sessionId: string): Promise<ApplyResult>;
  setError(text: string): void;
  readonly schedules: Pick<ScheduleDrafts, "propose">;
}

export async function gateSend(host: SendGateHost, sessionId: string, text: string, hasAttachments: boolean): Promise<GateVerdict> {
  const agentRef = host.agentOf(sessionId);
  const found = interceptSchedule({ zone: host.zone(), sessionId, agentRef, text, hasAttachments }, host.features(), host.locale());
  if (found.kind === "draft" && agentRef) {
    host.schedules.propose(sessionId, agentRef, found.draft);
    return "taken";
  }
  if (found.kind === "refused") {
    host.setError(found.error);
    return "held";
  }
  // During a turn the choice waits for the turn's end instead.
  if (host.busy(sessionId)) return "send";
  const applied = await host.applyStaged(sessionId);
  return applied === "deferred" || applied === "failed" ? "held" : "send";
}
