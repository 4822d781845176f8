// Model and thinking choices wait here until the conversation is between
// turns, then go to the engine. A busy engine is asked again after growing
// waits; a newer choice made meanwhile is applied after the one in flight.

import type { Locale } from "./runtimeTexts";
import { runtimeText } from "./runtimeTexts";
import { decideRuntimeChoice, type RuntimeChoiceInput, type StagedChoice } from "./runtimeChoice";

export type ApplyResult = "none" | "applied" | "deferred" | "failed";

export const BUSY_CODE = -32002;
// One wait after each busy answer; the engine is asked at most this many times.
export const BUSY_WAITS_MS: readonly number[] = [50, 100, 180, 300, 480];

export interface ModelSwitchClient {
  setSessionModel(sessionId: string, model: string, effort?: string): Promise<unknown>;
}

export interface StagedModelHost {
  client(): ModelSwitchClient | null;
  locale(): Locale;
  isSelected(sessionId: string): boolean;
  // The engine confirmed this model and effort for the conversation.
  applied(sessionId: string, model: string, effort: string): void;
  reloadCatalogue(sessionId: string): void;
  notice(sessionId: string, text: string): void;
  changed(sessionId: string): void;
  wait?(ms: number): Promise<void>;
}

const codeOf = (error: unknown): unknown => (error && typeof error === "object" ? (error as { code?: unknown }).code : undefined);
const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));
const textOf = (value: unknown, key: string): string => {
  const field = value && typeof value === "object" ? (value as Record<string, unknown>)[key] : undefined;
  return typeof field === "string" ? field : "";
};

export type ChooseOutcome = "unchanged" | "refused" | "staged" | ApplyResult;

export class StagedModels {
  private readonly stages = new Map<string, StagedChoice>();
  private readonly inFlight = new Map<string, Promise<ApplyResult>>();
  private revisions = 0;

  constructor(private readonly host: StagedModelHost) {}

  staged(sessionId: string): StagedChoice | null {
    return this.stages.get(sessionId) ?? null;
  }

  stage(sessionId: string, model: string, effort: string): StagedChoice {
    this.revisions += 1;
    const choice = { revision: this.revisions, model, effort };
    this.stages.set(sessionId, choice);
    this.host.changed(sessionId);
    return choice;
  }

  /** Stages a menu choice; applies it at once when no turn runs. Refusals come back as "refused". */
  async choose(sessionId: string, input: Omit<RuntimeChoiceInput, "staged">, busy: boolean): Promise<ChooseOutcome> {
    const decision = decideRuntimeChoice({ ...input, staged: this.staged(sessionId) });
    if (decision.kind === "unchanged") return "unchanged";
    if (decision.kind === "refused-native-images") return "refused";
    this.stage(sessionId, decision.model, decision.effort);
    if (busy) return "staged";
    try {
      return await this.apply(sessionId);
    } catch (error) {
      this.host.notice(sessionId, runtimeText(this.host.locale(), "switchUnexpected", { message: messageOf(error) }));
      return "failed";
    }
  }

  /** Callers during an apply share its result. */
  apply(sessionId: string): Promise<ApplyResult> {
    const running = this.inFlight.get(sessionId);
    if (running) return running;
    const run = this.run(sessionId).finally(() => this.inFlight.delete(sessionId));
    this.inFlight.set(sessionId, run);
    return run;
  }

  private wait(ms: number): Promise<void> {
    return this.host.wait ? this.host.wait(ms) : new Promise((resolve) => setTimeout(resolve, ms));
  }

  private drop(sessionId: string, revision: number): void {
    if (this.stages.get(sessionId)?.revision !== revision) return;
    this.stages.delete(sessionId);
    this.host.changed(sessionId);
  }

  private async run(sessionId: string): Promise<ApplyResult> {
    let appliedAny = false;
    for (;;) {
      const stage = this.stages.get(sessionId);
      if (!stage) return appliedAny ? "applied" : "none";
      const client = this.host.client();
      if (!client) return "deferred";
      const outcome = await this.send(sessionId, stage, client);
      if (outcome === "restart") continue;
      if (outcome !== "applied") return outcome;
      appliedAny = true;
      if (!this.stages.has(sessionId) && this.host.isSelected(sessionId)) this.host.reloadCatalogue(sessionId);
    }
  }

  private async send(sessionId: string, stage: StagedChoice, client: ModelSwitchClient): Promise<ApplyResult | "restart"> {
    const changedMeanwhile = () => this.stages.get(sessionId)?.revision !== stage.revision;
    for (let attempt = 0; ; attempt += 1) {
      let reply: unknown;
      try {
        reply = await client.setSessionModel(sessionId, stage.model, stage.effort || undefined);
      } catch (error) {
        if (codeOf(error) === BUSY_CODE) {
          await this.wait(BUSY_WAITS_MS[attempt]!);
          if (this.host.client() !== client) return "deferred";
          if (attempt + 1 < BUSY_WAITS_MS.length) continue;
          return changedMeanwhile() ? "restart" : "deferred";
        }
        if (changedMeanwhile()) return "restart";
        this.drop(sessionId, stage.revision);
        this.host.notice(sessionId, runtimeText(this.host.locale(), "switchFailed", { message: messageOf(error) }));
        return "failed";
      }
      if (this.host.client() !== client) return "deferred";
      this.host.applied(sessionId, textOf(reply, "model") || stage.model, textOf(reply, "effort"));
      this.drop(sessionId, stage.revision);
      return "applied";
    }
  }
}
