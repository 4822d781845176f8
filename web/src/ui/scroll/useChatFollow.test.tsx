// @vitest-environment jsdom
import { act, useRef } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { settle } from "../../testing/renderDom";
import { useChatFollow, type ChatFollow, type ChatFollowOptions } from "./useChatFollow";

// A scroll area with a layout of its own: the content is `height` pixels
// tall, the area shows 400, and scroll events arrive after the change, as a
// browser sends them.
class Layout {
  height = 2000;
  top = 0;
  readonly client = 400;
  readonly largest = () => Math.max(0, this.height - this.client);
}

let layout: Layout;
let observers: Array<() => void>;
let container: HTMLElement;
let root: Root | null = null;
let follow: ChatFollow;

class FakeResizeObserver {
  constructor(private readonly callback: () => void) {
    observers.push(() => this.callback());
  }
  observe() {}
  disconnect() {}
}

function fitArea(element: HTMLElement | null) {
  if (!element || element.dataset.fitted) return;
  element.dataset.fitted = "true";
  Object.defineProperties(element, {
    scrollHeight: { get: () => layout.height },
    clientHeight: { get: () => layout.client },
    scrollTop: {
      get: () => layout.top,
      set: (value: number) => {
        const next = Math.min(Math.max(0, value), layout.largest());
        if (next === layout.top) return;
        layout.top = next;
        queueMicrotask(() => element.dispatchEvent(new Event("scroll")));
      },
    },
  });
  element.getBoundingClientRect = () => ({ top: 0, bottom: layout.client }) as DOMRect;
}

function Thread(props: Omit<ChatFollowOptions, "enabled"> & { rowTop: number }) {
  const area = useRef<HTMLDivElement | null>(null);
  follow = useChatFollow(area, { ...props, enabled: true });
  return (
    <div
      ref={(element) => {
        fitArea(element);
        area.current = element;
      }}
    >
      <div
        className="row"
        data-row-id="r7"
        ref={(row) => {
          if (row) row.getBoundingClientRect = () => ({ top: props.rowTop - layout.top }) as DOMRect;
        }}
      />
    </div>
  );
}

const base = { scope: "s", lastMessage: "m40", pendingKey: null as string | null, rowTop: 900 };

// Renders in place, so the follower keeps its state from one render to the next.
async function show(props: Partial<typeof base> = {}) {
  await act(async () => {
    root ??= createRoot(container);
    root.render(<Thread {...base} {...props} />);
  });
  await settle();
}

// Content grows below or above without any render, as a late image does.
async function grow(by: number) {
  layout.height += by;
  await act(async () => observers.forEach((notify) => notify()));
  await settle();
}

async function scrollBy(delta: number) {
  await act(async () => {
    const area = container.firstElementChild as HTMLElement;
    area.scrollTop = layout.top + delta;
  });
  await settle();
}

beforeEach(() => {
  container = document.createElement("div");
  document.body.appendChild(container);
  layout = new Layout();
  observers = [];
  vi.stubGlobal("ResizeObserver", FakeResizeObserver);
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = null;
  container.remove();
  vi.unstubAllGlobals();
});

describe("useChatFollow", () => {
  it("opens at the end and keeps the end in view while content grows below it", async () => {
    await show();
    expect(layout.top).toBe(layout.largest());
    await grow(324);
    expect(layout.top).toBe(layout.largest());
    // A nudge that stays near the end still follows.
    await scrollBy(-100);
    await grow(60);
    expect(layout.top).toBe(layout.largest());
  });

  it.each([
    ["grows below", { grows: 300 }, false],
    ["has a new last message", { lastMessage: "m41" }, false],
    ["sends a message", { pendingKey: "send-1" }, true],
  ])("once the reader has scrolled up, stays put when the thread %s, and follows again after a send", async (_, change, follows) => {
    await show();
    await scrollBy(-600);
    const reading = layout.top;
    if ("grows" in change) await grow(change.grows);
    else await show(change);
    expect(layout.top).toBe(follows ? layout.largest() : reading);
  });

  it("keeps a held row where it is while rows come in above it", async () => {
    await show();
    await scrollBy(-1400);
    const row = container.querySelector<HTMLElement>(".row")!;
    const before = row.getBoundingClientRect().top;
    follow.holdRow(row);
    // Earlier rows arrive above: the row moves down by as much in the content.
    await act(async () => {
      row.getBoundingClientRect = () => ({ top: 900 + 1200 - layout.top }) as DOMRect;
    });
    await grow(1200);
    expect(row.getBoundingClientRect().top).toBe(before);
  });
});
