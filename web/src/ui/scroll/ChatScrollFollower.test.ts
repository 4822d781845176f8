import { describe, expect, it } from "vitest";
import { ChatScrollFollower, FOLLOW_THRESHOLD, type ScrollView } from "./ChatScrollFollower";

function view(scrollHeight: number, clientHeight: number, scrollTop: number): ScrollView {
  return { scrollHeight, clientHeight, scrollTop };
}

describe("ChatScrollFollower", () => {
  it("follows within 80 pixels of the end and stops at 81", () => {
    const follower = new ChatScrollFollower();
    follower.observe(view(1000, 200, 800 - FOLLOW_THRESHOLD - 1));
    expect(follower.following).toBe(false);
    follower.unread = true;
    follower.observe(view(1000, 200, 800 - FOLLOW_THRESHOLD));
    expect(follower.following).toBe(true);
    expect(follower.unread).toBe(false);
  });

  it("keeps the visible message in place when older messages load, and marks news instead of scrolling", () => {
    const follower = new ChatScrollFollower();
    const area = view(1000, 200, 800);
    follower.layout(area, "s", "m1", null, false);
    follower.beforeOlder({ ...area, scrollTop: 50 });
    const grown = view(1600, 200, 50);
    follower.layout(grown, "s", "m1", null, true);
    expect(grown.scrollTop).toBe(50);
    follower.layout(grown, "s", "m1", null, false);
    expect(grown.scrollTop).toBe(650);
    follower.layout(grown, "s", "m2", null, false);
    expect(follower.unread).toBe(true);
    expect(grown.scrollTop).toBe(650);
    follower.layout(grown, "s", "m3", "send-1", false);
    expect(grown.scrollTop).toBe(1400);
    expect(follower.scrollPosition(grown)).toEqual({ top: 1400, atBottom: true });
  });

  it("starts afresh on a new scope", () => {
    const follower = new ChatScrollFollower();
    follower.layout(view(1000, 200, 0), "a", "m1", null, false);
    follower.following = false;
    const next = view(500, 200, 0);
    follower.layout(next, "b", "x", null, false);
    expect(follower.following).toBe(true);
    expect(follower.unread).toBe(false);
    expect(next.scrollTop).toBe(300);
  });
});
