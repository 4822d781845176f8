// A schedule phrase sent to a colleague becomes a draft to confirm instead
// of a message; confirming adds a job owned by that colleague.

import { Store } from "../../../lib/store";
import { parseScheduleText, type ScheduleDraft } from "../../../ui/schedulePhrase/parseScheduleText";
import { COLLEAGUE_OWNER_FEATURE } from "./colleagueSchedules";
import type { Locale } from "./runtimeTexts";
import { scheduleText } from "./scheduleTexts";

export const CARD_ERROR_LIMIT = 240;

export interface SendContext {
  readonly zone: string;
  readonly sessionId: string;
  readonly agentRef: string | null;
  readonly text: string;
  readonly hasAttachments: boolean;
}

export type SendInterception =
  | { readonly kind: "message" }
  | { readonly kind: "refused"; readonly error: string }
  | { readonly kind: "draft"; readonly draft: ScheduleDraft };

/** Whether a send to a colleague is a schedule to confirm rather than a message. */
export function interceptSchedule(context: SendContext, features: ReadonlySet<string>, locale: Locale, zone?: string): SendInterception {
  if (context.zone !== "chat" || context.hasAttachments || !context.agentRef) return { kind: "message" };
  const draft = parseScheduleText(context.text, zone);
  if (!draft) return { kind: "message" };
  if (!features.has(COLLEAGUE_OWNER_FEATURE)) return { kind: "refused", error: scheduleText(locale, "needsOwnerFeature") };
  return { kind: "draft", draft };
}

export interface PendingSchedule {
  readonly sessionId: string;
  readonly agentRef: string;
  readonly draft: ScheduleDraft;
}

export interface ScheduleDraftState {
  readonly pending: PendingSchedule | null;
  readonly busy: boolean;
  readonly error: string;
  readonly result: { readonly sessionId: string; readonly name: string } | null;
}

export interface DraftClient {
  validateAutomationSchedule(schedule: string, tz?: string): Promise<unknown>;
  addAutomationDraft(draft: { name: string; schedule: string; task: string; tz: string; ownerBotId: string; sessionId: string }): Promise<unknown>;
}

export interface ScheduleDraftHost {
  client(): DraftClient | null;
  locale(): Locale;
  features(): ReadonlySet<string>;
  // The colleague the conversation belongs to now.
  agentOf(sessionId: string): string | null;
  reloadAutomations(): Promise<void>;
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

export class ScheduleDrafts extends Store<ScheduleDraftState> {
  constructor(private readonly host: ScheduleDraftHost) {
    super({ pending: null, busy: false, error: "", result: null });
  }

  propose(sessionId: string, agentRef: string, draft: ScheduleDraft): void {
    this.setSnapshot({ ...this.getSnapshot(), pending: { sessionId, agentRef, draft }, error: "" });
  }

  edit(draft: ScheduleDraft): void {
    const state = this.getSnapshot();
    if (state.pending) this.setSnapshot({ ...state, pending: { ...state.pending, draft } });
  }

  /** The instruction goes back to the composer. */
  cancel(): string {
    const state = this.getSnapshot();
    this.setSnapshot({ ...state, pending: null, error: "" });
    return state.pending?.draft.task ?? "";
  }

  async confirm(): Promise<void> {
    const state = this.getSnapshot();
    const pending = state.pending;
    if (state.busy || !pending) return;
    const locale = this.host.locale();
    const client = this.host.client();
    if (!client || !this.host.features().has(COLLEAGUE_OWNER_FEATURE) || this.host.agentOf(pending.sessionId) !== pending.agentRef) {
      this.patch({ error: scheduleText(locale, "conversationChanged") });
      return;
    }
    const { name, schedule, task, tz } = pending.draft;
    this.patch({ busy: true, error: "" });
    try {
      await client.validateAutomationSchedule(schedule, tz || undefined);
      await client.addAutomationDraft({ name, schedule, task, tz, ownerBotId: pending.agentRef, sessionId: pending.sessionId });
      await this.host.reloadAutomations();
      this.patch({ busy: false, pending: null, result: { sessionId: pending.sessionId, name } });
    } catch (error) {
      this.patch({ busy: false, error: messageOf(error).slice(0, CARD_ERROR_LIMIT) });
    }
  }

  private patch(change: Partial<ScheduleDraftState>): void {
    this.setSnapshot({ ...this.getSnapshot(), ...change });
  }
}
