// Where the conversation was scrolled when the settings dialog opened, so
// closing it returns there while the same conversation is still shown.

export interface KeptScroll {
  readonly key: string;
  readonly top: number;
  readonly atBottom: boolean;
}

export function keepScroll(area: HTMLElement | null, key: string): KeptScroll | null {
  if (!area) return null;
  const atBottom = area.scrollHeight - area.scrollTop - area.clientHeight <= 1;
  return { key, top: area.scrollTop, atBottom };
}

export function restoreScroll(area: HTMLElement | null, kept: KeptScroll | null, key: string): void {
  if (!area || !kept || kept.key !== key) return;
  area.scrollTop = kept.atBottom ? area.scrollHeight : kept.top;
}
