// The scroll area keeps to its end while the user is near the end; once the
// user scrolls up to read, new content no longer pulls the view down.

import { useCallback, useRef, type RefObject } from "react";

const FOLLOW_DISTANCE = 180;

export function useScrollFollow(area: RefObject<HTMLElement | null>, end: RefObject<HTMLElement | null>) {
  const following = useRef(true);

  const onScroll = useCallback(() => {
    const element = area.current;
    if (!element) return;
    following.current = element.scrollHeight - element.scrollTop - element.clientHeight < FOLLOW_DISTANCE;
  }, [area]);

  const followNow = useCallback(() => {
    following.current = true;
    end.current?.scrollIntoView?.({ block: "end", behavior: "instant" as ScrollBehavior });
  }, [end]);

  const keepAtEnd = useCallback(() => {
    if (following.current) end.current?.scrollIntoView?.({ block: "end", behavior: "instant" as ScrollBehavior });
  }, [end]);

  return { onScroll, followNow, keepAtEnd };
}
