// Starting a job from the work starter: a conversation with the assistant,
// the attachments checked for the model it runs on, and the first message.
// A send that fails puts the request back into that conversation's draft.

import { attachmentProblem, ATTACHMENTS_FEATURE, type DraftAttachment, type ModelAttachmentCapabilities } from "./attachments";
import { composerText } from "./composerTexts";
import type { Locale } from "./runtimeTexts";
import { starterText } from "./starterTexts";

export interface WorkRequest {
  readonly prompt: string;
  readonly draftText: string;
  readonly attachments: readonly DraftAttachment[];
}

export type WorkSendOutcome = "started" | "steered" | "queued" | "failed";

export interface WorkStartHost {
  locale(): Locale;
  features(): ReadonlySet<string>;
  // The assistant's conversation, opened and selected; null when there is none.
  openAssistant(): Promise<string | null>;
  capabilities(sessionId: string): Promise<ModelAttachmentCapabilities | null>;
  send(sessionId: string, prompt: string, attachments: readonly DraftAttachment[]): Promise<WorkSendOutcome>;
  putBack(sessionId: string, text: string, attachments: readonly DraftAttachment[]): void;
  setError(text: string): void;
  setStarting(starting: boolean): void;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class WorkStarts {
  private starting = false;

  constructor(private readonly host: WorkStartHost) {}

  /** True when the first message went out. */
  async start(request: WorkRequest): Promise<boolean> {
    if (this.starting) return false;
    const host = this.host;
    this.starting = true;
    host.setStarting(true);
    host.setError("");
    let sessionId: string | null = null;
    try {
      sessionId = await host.openAssistant();
      if (!sessionId) throw new Error(starterText(host.locale(), "notReady"));
      if (request.attachments.length > 0) {
        const images = request.attachments.some((entry) => entry.kind === "image");
        const capabilities = images ? await host.capabilities(sessionId) : null;
        const problem = attachmentProblem(request.attachments, capabilities, host.features().has(ATTACHMENTS_FEATURE));
        if (problem) throw new Error(composerText(host.locale(), problem));
      }
      const outcome = await host.send(sessionId, request.prompt, request.attachments);
      if (outcome !== "failed") return true;
      host.putBack(sessionId, request.draftText, request.attachments);
      return false;
    } catch (error) {
      if (sessionId) host.putBack(sessionId, request.draftText, request.attachments);
      host.setError(messageOf(error));
      return false;
    } finally {
      this.starting = false;
      host.setStarting(false);
    }
  }
}
