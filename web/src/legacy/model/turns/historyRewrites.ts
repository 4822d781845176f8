// Compacting and rewinding replace a conversation's history on the
// engine; the transcript then shows the history the engine answered.
import type { Translate } from "../../../i18n/translator";
import { isObject } from "../../../lib/json";
import { historyItems } from "../transcript/historyItems";
import type { TalkModel } from "./TalkModel";

export { historyItems };

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class HistoryRewrites {
  t: Translate = (key) => key;

  constructor(private readonly model: TalkModel) {}

  async compactConversation(sessionId: string): Promise<void> {
    const client = this.model.client;
    if (!client || this.model.state.busy.has(sessionId)) return;
    this.model.setBusy(sessionId, true);
    try {
      const reply = await client.compactSession(sessionId);
      const answer = isObject(reply) ? reply : {};
      this.model.setTranscript(sessionId, [...historyItems(answer.history), { kind: "notice", text: this.t("compacted") }]);
      const ctx = answer.ctx;
      if (isObject(ctx) && typeof ctx.pct === "number" && typeof ctx.lastInput === "number" && typeof ctx.window === "number") {
        this.model.patch({
          contextMeters: new Map(this.model.state.contextMeters).set(sessionId, {
            pct: ctx.pct,
            lastInput: ctx.lastInput,
            window: ctx.window,
          }),
        });
      }
    } catch (error) {
      this.model.push(sessionId, { kind: "notice", text: `compact: ${messageOf(error)}` });
    } finally {
      this.model.setBusy(sessionId, false);
    }
  }

  /** Rewinds to before the item at `index`; the screen has asked the user to confirm. */
  async rewindConversation(sessionId: string, index: number): Promise<void> {
    const client = this.model.client;
    if (!client || this.model.state.busy.has(sessionId)) return;
    const count = this.model
      .transcriptOf(sessionId)
      .slice(index)
      .filter((item) => item.kind === "user" && item.pendingId === undefined).length;
    try {
      const reply = await client.rewindSession(sessionId, count);
      this.model.setTranscript(sessionId, historyItems(isObject(reply) ? reply.history : []));
    } catch (error) {
      this.model.push(sessionId, { kind: "notice", text: `rewind: ${messageOf(error)}` });
    }
  }
}
