// The dock's share of the window, remembered between runs.
import { pageStorage, type KeyValueStorage } from "../../engine/storage";

export const DOCK_WIDTH_KEY = "tavo.extensionDock.width.v1";
export const MIN_DOCK_WIDTH = 36;
export const MAX_DOCK_WIDTH = 72;
const DEFAULT_DOCK_WIDTH = 48;
const KEY_STEP = 2;

export const clampDockWidth = (value: number): number => Math.min(MAX_DOCK_WIDTH, Math.max(MIN_DOCK_WIDTH, value));

/** A stored or asked-for width; anything that is not a number gives the fallback. */
export function readDockWidth(value: string | number | null | undefined, fallback = DEFAULT_DOCK_WIDTH): number {
  const number = typeof value === "number" ? value : value === null || value === undefined || value.trim() === "" ? NaN : Number(value);
  if (Number.isFinite(number)) return clampDockWidth(number);
  return clampDockWidth(Number.isFinite(fallback) ? fallback : DEFAULT_DOCK_WIDTH);
}

/** The width a key on the resize handle asks for, or null for other keys. */
export function widthForKey(width: number, key: string): number | null {
  switch (key) {
    case "ArrowLeft":
      return clampDockWidth(width + KEY_STEP);
    case "ArrowRight":
      return clampDockWidth(width - KEY_STEP);
    case "Home":
      return MIN_DOCK_WIDTH;
    case "End":
      return MAX_DOCK_WIDTH;
    default:
      return null;
  }
}

/** The width while dragging: from the pointer to the container's right edge. */
export function widthAtPointer(pointerX: number, container: { readonly left: number; readonly width: number }): number {
  if (container.width <= 0) return DEFAULT_DOCK_WIDTH;
  return clampDockWidth(((container.left + container.width - pointerX) / container.width) * 100);
}

export function loadDockWidth(storage: KeyValueStorage | null = pageStorage()): number {
  try {
    return readDockWidth(storage?.getItem(DOCK_WIDTH_KEY) ?? null);
  } catch {
    return DEFAULT_DOCK_WIDTH;
  }
}

export function storeDockWidth(width: number, storage: KeyValueStorage | null = pageStorage()): void {
  try {
    storage?.setItem(DOCK_WIDTH_KEY, String(width));
  } catch {
    // A full or blocked storage only loses the remembered width.
  }
}
