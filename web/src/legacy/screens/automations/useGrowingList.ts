// Long lists show their first rows and add more as the last shown row
// scrolls near: thousands of runs need not all be laid out at once.

import { useCallback, useEffect, useRef, useState } from "react";

const STEP = 50;

export function useGrowingList(length: number, resetKey: unknown): { readonly shown: number; readonly sentinel: (node: HTMLElement | null) => void } {
  const [shown, setShown] = useState(STEP);
  const observer = useRef<IntersectionObserver | null>(null);
  useEffect(() => setShown(STEP), [resetKey]);
  useEffect(() => () => observer.current?.disconnect(), []);
  const sentinel = useCallback((node: HTMLElement | null) => {
    observer.current?.disconnect();
    observer.current = null;
    if (!node) return;
    if (typeof IntersectionObserver === "undefined") {
      setShown(length);
      return;
    }
    observer.current = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setShown((count) => count + STEP);
    }, { rootMargin: "400px" });
    observer.current.observe(node);
  }, [length]);
  return { shown: Math.min(shown, length), sentinel };
}
