// Where a context menu goes so that it stays 8 pixels inside the window.

export interface Placement {
  readonly left: number;
  readonly top: number;
  readonly maxHeight: number;
}

const MARGIN = 8;

export function placeMenu(x: number, y: number, width: number, height: number, windowWidth: number, windowHeight: number): Placement {
  const maxHeight = Math.max(0, windowHeight - 16);
  const usedHeight = Math.min(height, maxHeight);
  const usedWidth = Math.min(width, windowWidth - 16);
  let top: number;
  if (height <= windowHeight - MARGIN - y) top = y;
  else if (height <= y - MARGIN) top = y - height;
  else top = y - usedHeight;
  const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));
  return {
    left: clamp(x, MARGIN, windowWidth - usedWidth - MARGIN),
    top: clamp(top, MARGIN, windowHeight - usedHeight - MARGIN),
    maxHeight,
  };
}

/** The folder submenu: 4 pixels right of the item when it fits, else 4 pixels left of it. */
export function submenuX(itemLeft: number, itemRight: number, width: number, windowWidth: number): number {
  const right = itemRight + 4;
  if (right + width <= windowWidth - MARGIN) return right;
  return Math.max(MARGIN, itemLeft - 4 - width);
}
