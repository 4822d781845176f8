// Where the timing popover goes: right-aligned with its chip, above it when
// that fits, else below, always 8 pixels inside the window.

export interface Box {
  readonly top: number;
  readonly bottom: number;
  readonly right: number;
}

const MARGIN = 8;
const GAP = 6;

export function placePopover(chip: Box, width: number, height: number, viewWidth: number, viewHeight: number) {
  const left = Math.min(Math.max(MARGIN, chip.right - width), Math.max(MARGIN, viewWidth - MARGIN - width));
  const above = chip.top - GAP - height;
  const wanted = above >= MARGIN ? above : chip.bottom + GAP;
  const top = Math.min(Math.max(MARGIN, wanted), Math.max(MARGIN, viewHeight - MARGIN - height));
  return { left, top };
}
