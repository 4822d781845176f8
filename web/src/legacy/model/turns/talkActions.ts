// What the composer, the decision card and the task section send: each
// failure ends in the window's error line, and the composer gets its text
// back when nothing was sent.
import type { JsonObject } from "../../../lib/json";
import type { SendOptions, SendPath } from "./sendPath";
import { sendTexts } from "./sendTexts";
import type { TalkModel } from "./TalkModel";

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class TalkActions {
  constructor(
    private readonly model: TalkModel,
    private readonly send: SendPath,
  ) {}

  // What the window puts before a typed message: the object its dock shows.
  workObjectHeader: (sessionId: string) => string = () => "";

  private fail(error: unknown): void {
    this.model.patch({ errorText: messageOf(error) });
  }

  /** Sends the trimmed draft; answers true when the draft must come back. */
  async sendComposer(sessionId: string, draft: string, attachments: readonly JsonObject[] = [], options: SendOptions = {}): Promise<boolean> {
    const text = draft.trim();
    if (text === "" && attachments.length === 0) return false;
    try {
      const message = this.workObjectHeader(sessionId) + text;
      if (attachments.length > 0 || options.expected) await this.send.sendMessage(sessionId, message, attachments, options);
      else await this.send.sendIntoSession(sessionId, message);
      return false;
    } catch (error) {
      this.fail(error);
      return true;
    }
  }

  /** A decision card's choice; a failure is thrown back so the card can be chosen again. */
  async sendDecision(sessionId: string, text: string): Promise<void> {
    let outcome: string;
    try {
      outcome = await this.send.sendIntoSession(sessionId, text);
    } catch (error) {
      this.fail(error);
      throw error;
    }
    // The send path already put its failure notice into the transcript.
    if (outcome === "failed") throw new Error(outcome);
  }

  async continueTask(sessionId: string, phrase?: string): Promise<void> {
    const text = phrase?.trim() ? phrase : sendTexts(this.model.window.locale).continuePhrase;
    try {
      await this.send.sendIntoSession(sessionId, text);
    } catch (error) {
      this.fail(error);
    }
  }

  /** A request refused before it went anywhere: said in the error line, and thrown to the caller. */
  refuse(message: string): Promise<never> {
    const error = new Error(message);
    this.fail(error);
    return Promise.reject(error);
  }

  dismissError(): void {
    this.model.patch({ errorText: "" });
  }
}
