// A long transcript opens with its newest rows and adds the older ones a
// batch at a time after each paint, so opening it costs the same whatever
// its length. The reading position stays put while rows arrive above it.

import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";

export const FIRST_ROWS = 60;
export const ROW_BATCH = 16;

function scrollParent(element: HTMLElement | null): HTMLElement | null {
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === "auto" || overflow === "scroll") return node;
  }
  return null;
}

// The index of the first row to render.
export function useProgressiveRows(total: number, list: RefObject<HTMLElement | null>): number {
  const [from, setFrom] = useState(() => Math.max(0, total - FIRST_ROWS));
  const before = useRef<{ area: HTMLElement; height: number; top: number } | null>(null);
  const shown = Math.min(from, Math.max(0, total - 1));

  useLayoutEffect(() => {
    const kept = before.current;
    before.current = null;
    if (kept) kept.area.scrollTop = kept.top + (kept.area.scrollHeight - kept.height);
  }, [shown]);

  useEffect(() => {
    if (shown === 0) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => {
        const area = scrollParent(list.current);
        before.current = area ? { area, height: area.scrollHeight, top: area.scrollTop } : null;
        setFrom((current) => Math.max(0, Math.min(current, total) - ROW_BATCH));
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [shown, total, list]);

  return shown;
}
