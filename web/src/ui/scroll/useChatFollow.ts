// One follower for every chat view (a conversation, a group thread): while
// the reader is near the end, the end stays in view however the content
// grows below it (a late image, the wait line, a card), and a row the reader
// holds stays where it is on screen while rows change around it.

import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { ChatScrollFollower, type ScrollView } from "./ChatScrollFollower";

// Nearer than this to the end still counts as reading the end.
export const FOLLOW_DISTANCE = 180;

export interface ChatFollowOptions {
  // A new scope (another conversation or group) follows afresh.
  readonly scope: string;
  // The newest message; a change while not following marks unread news.
  readonly lastMessage: string | null;
  // Set while the user's own message goes out; a new key follows again.
  readonly pendingKey: string | null;
  // Off while the area shows something else.
  readonly enabled: boolean;
  // The view has pinned the reader to an earlier page: never pull down.
  readonly pinned?: boolean;
  // After each scroll by the reader, with whether the follower still follows.
  readonly onUserScroll?: (following: boolean, view: ScrollView) => void;
}

export interface ChatFollow {
  // Follow again and go to the end.
  readonly latest: () => void;
  // While following, go to the end now (content grew).
  readonly keep: () => void;
  // Keeps this row at its place on screen until the reader scrolls.
  readonly holdRow: (row: HTMLElement) => void;
}

interface Hold {
  readonly row: HTMLElement;
  readonly offset: number;
}

interface Binding {
  readonly element: HTMLElement;
  readonly sizes: ResizeObserver | null;
  readonly release: () => void;
}

const largestTop = (area: HTMLElement) => Math.max(0, area.scrollHeight - area.clientHeight);
const offsetIn = (area: HTMLElement, row: HTMLElement) => row.getBoundingClientRect().top - area.getBoundingClientRect().top;

// The held row, or the element that took its place when the view re-rendered it.
function heldRow(area: HTMLElement, row: HTMLElement): HTMLElement | null {
  if (row.isConnected) return row;
  const id = row.dataset.rowId;
  if (id === undefined) return null;
  return [...area.querySelectorAll<HTMLElement>("[data-row-id]")].find((candidate) => candidate.dataset.rowId === id) ?? null;
}

export function useChatFollow(area: RefObject<HTMLElement | null>, options: ChatFollowOptions): ChatFollow {
  const [follower] = useState(() => new ChatScrollFollower(FOLLOW_DISTANCE));
  const live = useRef(options);
  live.current = options;
  const hold = useRef<Hold | null>(null);
  // Where this hook last put the area, so that its own scroll events are not taken for the reader's.
  const placedAt = useRef<number | null>(null);

  const place = useCallback((element: HTMLElement, top: number) => {
    element.scrollTop = top;
    placedAt.current = element.scrollTop;
  }, []);

  // The held row back in place, or the end in view while following.
  const settle = useCallback(
    (element: HTMLElement) => {
      if (!live.current.enabled) return;
      const held = hold.current;
      const row = held && heldRow(element, held.row);
      if (held && row) {
        const drift = offsetIn(element, row) - held.offset;
        if (Math.abs(drift) >= 1) place(element, element.scrollTop + drift);
        return;
      }
      hold.current = null;
      if (follower.following && element.scrollTop < largestTop(element)) place(element, largestTop(element));
    },
    [follower, place],
  );

  // After every render: the follower's rules, then whatever growth the render brought.
  useLayoutEffect(() => {
    const element = area.current;
    if (!element || !options.enabled) return;
    const { scope, lastMessage, pendingKey } = options;
    const fresh = scope !== follower.scope || (pendingKey !== null && pendingKey !== follower.pendingKey);
    if (fresh) hold.current = null;
    else if (options.pinned) follower.following = false;
    follower.layout(element, scope, lastMessage, pendingKey, false);
    placedAt.current = element.scrollTop;
    settle(element);
  });

  // Scroll events and size changes of the area and of everything directly in it.
  const binding = useRef<Binding | null>(null);
  useLayoutEffect(() => {
    const element = area.current;
    if (binding.current?.element !== element) {
      binding.current?.release();
      binding.current = null;
      if (element) {
        const onScroll = () => {
          if (!live.current.enabled) return;
          if (placedAt.current !== null && Math.abs(element.scrollTop - placedAt.current) <= 1) return;
          placedAt.current = null;
          hold.current = null;
          follower.observe(element);
          if (live.current.pinned) follower.following = false;
          live.current.onUserScroll?.(follower.following, element);
        };
        element.addEventListener("scroll", onScroll, { passive: true });
        const sizes = typeof ResizeObserver === "function" ? new ResizeObserver(() => settle(element)) : null;
        binding.current = {
          element,
          sizes,
          release: () => {
            element.removeEventListener("scroll", onScroll);
            sizes?.disconnect();
          },
        };
      }
    }
    const sizes = binding.current?.sizes;
    if (element && sizes) {
      sizes.observe(element);
      for (const child of element.children) sizes.observe(child);
    }
  });
  useLayoutEffect(
    () => () => {
      binding.current?.release();
      binding.current = null;
    },
    [],
  );

  const latest = useCallback(() => {
    hold.current = null;
    const element = area.current;
    if (!element) {
      follower.following = true;
      return;
    }
    follower.latest(element);
    placedAt.current = element.scrollTop;
  }, [area, follower]);

  const keep = useCallback(() => {
    const element = area.current;
    if (element) settle(element);
  }, [area, settle]);

  const holdRow = useCallback(
    (row: HTMLElement) => {
      const element = area.current;
      if (!element) return;
      follower.following = false;
      hold.current = { row, offset: offsetIn(element, row) };
    },
    [area, follower],
  );

  return { latest, keep, holdRow };
}
