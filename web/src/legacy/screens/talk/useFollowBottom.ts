// The conversation stays at its newest line while the reader is near it;
// a reader further up is told that something new arrived instead of being
// pulled down.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import type { Transcript } from "../../model/turns/transcriptItems";

export const NEAR_BOTTOM_PX = 96;

const toBottom = (area: HTMLElement | null) => {
  if (area) area.scrollTop = area.scrollHeight;
};

export function useFollowBottom(scrollArea: RefObject<HTMLElement | null>, sessionId: string, items: Transcript): { readonly behind: boolean; readonly jump: () => void } {
  const area = useRef<HTMLElement | null>(null);
  const near = useRef(true);
  const [behind, setBehind] = useState(false);

  useLayoutEffect(() => {
    const element = scrollArea.current;
    area.current = element;
    if (!element) return;
    const onScroll = () => {
      near.current = element.scrollHeight - element.clientHeight - element.scrollTop <= NEAR_BOTTOM_PX;
      if (near.current) setBehind(false);
    };
    element.addEventListener("scroll", onScroll, { passive: true });
    return () => element.removeEventListener("scroll", onScroll);
  }, [scrollArea]);

  // Another conversation, or the user's own new message: to the end on the next frame.
  const userItems = items.filter((item) => item.kind === "user").length;
  useEffect(() => {
    near.current = true;
    setBehind(false);
    const frame = requestAnimationFrame(() => toBottom(area.current));
    return () => cancelAnimationFrame(frame);
  }, [sessionId, userItems]);

  useLayoutEffect(() => {
    if (near.current) toBottom(area.current);
    else setBehind(true);
  }, [items]);

  const jump = useCallback(() => {
    near.current = true;
    setBehind(false);
    toBottom(area.current);
  }, []);
  return { behind, jump };
}
