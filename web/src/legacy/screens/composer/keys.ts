// Keys pressed while an input method composes belong to it, not to us.

export interface ComposingKey {
  readonly nativeEvent: { readonly isComposing?: boolean };
  readonly keyCode?: number;
}

export function isComposing(event: ComposingKey): boolean {
  return event.nativeEvent.isComposing === true || event.keyCode === 229;
}
