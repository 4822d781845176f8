// Compacting and rewinding replace a conversation's history on the
// engine; the transcript then shows the history the engine answered.
import type { Translate } from "../../../i18n/translator";
import { isObject } from "../../../lib/json";
import { visibleMessageText } from "../../../ui/markdown/visibleText";
import type { TalkModel } from "./TalkModel";
import type { Transcript, TranscriptItem } from "./transcriptItems";

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** The engine's history as transcript items; users see only what they typed. */
export function historyItems(history: unknown): Transcript {
  if (!Array.isArray(history)) return [];
  return history.flatMap((message): TranscriptItem[] => {
    if (!isObject(message) || typeof message.text !== "string") return [];
    if (message.role === "user") return [{ kind: "user", text: visibleMessageText(message.text) }];
    return [{ kind: "text", text: message.text }];
  });
}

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
