// Rules the composer shares with the work starter.

/** True while an input method is composing: Enter then belongs to it. */
export function isComposingKey(event: { readonly isComposing?: boolean; readonly keyCode?: number; readonly nativeEvent?: { readonly isComposing?: boolean } }): boolean {
  return event.isComposing === true || event.nativeEvent?.isComposing === true || event.keyCode === 229;
}

export interface Draft {
  readonly text: string;
  readonly attachments: readonly unknown[];
}

/** Something to send, and nothing that stops it. */
export const canSendDraft = (draft: Draft, problem: string | null): boolean =>
  (draft.text.trim() !== "" || draft.attachments.length > 0) && problem === null;
