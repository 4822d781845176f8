// Each conversation's unsent draft: its text and attachments. Kept per
// conversation so switching away and back, copying onto another connection
// or a failed start loses nothing.

import { Store } from "../../../lib/store";
import { appendToDraft } from "../dock/dockRules";
import { EMPTY_DRAFT, mergeAttachments, type Draft, type DraftAttachment } from "./attachments";

export type DraftMap = ReadonlyMap<string, Draft>;

export class ComposerDrafts extends Store<DraftMap> {
  constructor() {
    super(new Map());
  }

  draft(sessionId: string): Draft {
    return this.getSnapshot().get(sessionId) ?? EMPTY_DRAFT;
  }

  hasContent(sessionId: string): boolean {
    const draft = this.draft(sessionId);
    return draft.text.trim() !== "" || draft.attachments.length > 0;
  }

  setText(sessionId: string, text: string): void {
    this.put(sessionId, { ...this.draft(sessionId), text });
  }

  /** Text another view adds goes after what is there, on a line of its own. */
  appendText(sessionId: string, text: string): void {
    this.setText(sessionId, appendToDraft(this.draft(sessionId).text, text));
  }

  addAttachments(sessionId: string, added: readonly DraftAttachment[]): void {
    if (added.length === 0) return;
    const draft = this.draft(sessionId);
    this.put(sessionId, { ...draft, attachments: mergeAttachments(draft.attachments, added) });
  }

  removeAttachment(sessionId: string, id: string): void {
    const draft = this.draft(sessionId);
    this.put(sessionId, { ...draft, attachments: draft.attachments.filter((entry) => entry.id !== id) });
  }

  /** A request that did not go out returns ahead of whatever was typed since. */
  putBack(sessionId: string, text: string, attachments: readonly DraftAttachment[]): void {
    const draft = this.draft(sessionId);
    const joined = draft.text ? `${text}\n${draft.text}` : text;
    this.put(sessionId, { text: joined, attachments: mergeAttachments(attachments, draft.attachments) });
  }

  move(from: string, to: string): void {
    const draft = this.draft(from);
    const next = new Map(this.getSnapshot());
    next.delete(from);
    if (draft !== EMPTY_DRAFT) next.set(to, draft);
    this.setSnapshot(next);
  }

  clear(sessionId: string): void {
    if (!this.getSnapshot().has(sessionId)) return;
    const next = new Map(this.getSnapshot());
    next.delete(sessionId);
    this.setSnapshot(next);
  }

  private put(sessionId: string, draft: Draft): void {
    const next = new Map(this.getSnapshot());
    if (draft.text === "" && draft.attachments.length === 0) next.delete(sessionId);
    else next.set(sessionId, draft);
    this.setSnapshot(next);
  }
}
