// Enter sends; Shift+Enter breaks the line, and a key that an input method
// is still composing never sends.

export interface SendKeyEvent {
  readonly key: string;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly repeat?: boolean;
  readonly isComposing?: boolean;
  readonly keyCode?: number;
  readonly nativeEvent?: { readonly isComposing?: boolean };
}

const COMPOSITION_KEY_CODE = 229;

export function isSendKey(event: SendKeyEvent): boolean {
  const composing = Boolean(event.isComposing || event.nativeEvent?.isComposing) || event.keyCode === COMPOSITION_KEY_CODE;
  return event.key === "Enter" && !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey && !event.repeat && !composing;
}
