// The scroll area keeps to its end while the user is near the end; once the
// user scrolls up to read, new content no longer pulls the view down.

import { useCallback, useState, type RefObject } from "react";
import { ChatScrollFollower } from "./ChatScrollFollower";

const FOLLOW_DISTANCE = 180;

export function useScrollFollow(area: RefObject<HTMLElement | null>, end: RefObject<HTMLElement | null>) {
  const [follower] = useState(() => new ChatScrollFollower(FOLLOW_DISTANCE));

  const onScroll = useCallback(() => {
    const element = area.current;
    if (element) follower.observe(element);
  }, [area, follower]);

  const followNow = useCallback(() => {
    follower.following = true;
    end.current?.scrollIntoView?.({ block: "end", behavior: "instant" as ScrollBehavior });
  }, [end, follower]);

  const keepAtEnd = useCallback(() => {
    if (follower.following) end.current?.scrollIntoView?.({ block: "end", behavior: "instant" as ScrollBehavior });
  }, [end, follower]);

  return { onScroll, followNow, keepAtEnd };
}
