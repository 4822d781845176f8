// A long transcript keeps only the rows near the view in the page; blocks
// above and below stand in for the others at their measured (or estimated)
// height. The reading position holds while heights change or older rows
// arrive, and a view at the bottom stays at the bottom.

import { useEffect, useLayoutEffect, useReducer, useRef, type RefObject } from "react";
import { RowHeights, rowsInView, type RowRange } from "./rowHeights";

const PIN_DISTANCE = 2;
const MAX_SYNC_PASSES = 4;
const FIRST_VIEW_HEIGHT = 1200;
// Where a revealed row lands, as a share of the view's height.
const REVEAL_AT = 1 / 3;

interface View {
  pinned: boolean;
  // The first row in view and its top against the view's top.
  anchor: { key: string; offset: number } | null;
  // The view's top in the list, when no row is in view.
  top: number;
  height: number;
}

export interface VirtualRows {
  readonly range: RowRange;
  readonly before: number;
  readonly after: number;
  /** Brings a row into the page and the view; answers its element. */
  readonly reveal: (index: number) => Promise<HTMLElement | null>;
}

const scrollParents = new WeakMap<HTMLElement, HTMLElement | null>();

// Looked up once per list: reading the style of every ancestor on each frame costs too much.
function scrollParent(element: HTMLElement | null): HTMLElement | null {
  if (!element) return null;
  const known = scrollParents.get(element);
  if (known !== undefined && (known === null || known.contains(element))) return known;
  let found: HTMLElement | null = null;
  for (let node = element.parentElement; node && !found; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === "auto" || overflow === "scroll") found = node;
  }
  if (found) scrollParents.set(element, found);
  return found;
}

function rowElements(list: HTMLElement): HTMLElement[] {
  return [...list.children].filter((child): child is HTMLElement => child instanceof HTMLElement && child.dataset.rowKey !== undefined);
}

const indexes = new WeakMap<readonly string[], Map<string, number>>();

function indexOf(keys: readonly string[], key: string): number {
  let index = indexes.get(keys);
  if (!index) {
    index = new Map(keys.map((each, at) => [each, at]));
    indexes.set(keys, index);
  }
  return index.get(key) ?? -1;
}

function viewTop(keys: readonly string[], tops: readonly number[], view: View): number {
  const total = tops[keys.length]!;
  if (view.pinned) return Math.max(0, total - view.height);
  const index = view.anchor ? indexOf(keys, view.anchor.key) : -1;
  return index >= 0 ? tops[index]! - view.anchor!.offset : view.top;
}

function rangeFor(keys: readonly string[], tops: readonly number[], view: View): RowRange {
  const top = viewTop(keys, tops, view);
  return rowsInView(tops, top, top + view.height);
}

interface Layout {
  readonly range: RowRange;
  readonly before: number;
  readonly after: number;
}

function layoutFor(keys: readonly string[], tops: readonly number[], view: View, gap: number): Layout {
  const range = rangeFor(keys, tops, view);
  const before = range.start > 0 ? Math.max(0, tops[range.start]! - gap) : 0;
  return { range, before, after: Math.max(0, tops[keys.length]! - tops[range.end]! - gap) };
}

// Whether a render with `next` would put other rows or other room around them on the page.
function differs(shown: Layout, next: Layout): boolean {
  return (
    shown.range.start !== next.range.start ||
    shown.range.end !== next.range.end ||
    Math.abs(shown.before - next.before) >= 1 ||
    Math.abs(shown.after - next.after) >= 1
  );
}

function readView(area: HTMLElement, list: HTMLElement, view: View): void {
  const areaBox = area.getBoundingClientRect();
  view.pinned = area.scrollHeight - area.scrollTop - area.clientHeight < PIN_DISTANCE;
  view.height = area.clientHeight;
  view.top = areaBox.top - list.getBoundingClientRect().top;
  view.anchor = null;
  for (const row of rowElements(list)) {
    const box = row.getBoundingClientRect();
    if (box.bottom <= areaBox.top) continue;
    if (box.top < areaBox.bottom) view.anchor = { key: row.dataset.rowKey!, offset: box.top - areaBox.top };
    break;
  }
}

// Row keys name rows within one conversation; `identity` changes with it.
export function useVirtualRows(keys: readonly string[], identity: string, list: RefObject<HTMLElement | null>): VirtualRows {
  const heights = useRef(new RowHeights()).current;
  const view = useRef<View>({ pinned: true, anchor: null, top: 0, height: FIRST_VIEW_HEIGHT });
  const shown = useRef<Layout>({ range: { start: 0, end: 0 }, before: 0, after: 0 });
  const latestKeys = useRef(keys);
  const waiting = useRef<(() => void)[]>([]);
  const gap = useRef(0);
  const seen = useRef(identity);
  // A revealed row sets the view itself instead of reading it from the page.
  const placing = useRef(false);
  const settling = useRef(0);
  const [, redraw] = useReducer((count: number) => count + 1, 0);

  if (seen.current !== identity) {
    seen.current = identity;
    heights.clear();
    view.current = { pinned: true, anchor: null, top: 0, height: view.current.height };
  } else if (!placing.current) {
    // Where the reader is, read from the page as it stands before this update
    // changes it: the user may have scrolled since the last scroll event.
    const element = list.current;
    const area = scrollParent(element);
    if (element && area && area.clientHeight > 0) readView(area, element, view.current);
  }
  placing.current = false;
  const layout = layoutFor(keys, heights.offsets(keys), view.current, gap.current);

  useLayoutEffect(() => {
    latestKeys.current = keys;
    shown.current = layout;
    const element = list.current;
    const area = scrollParent(element);
    const answer = () => waiting.current.splice(0).forEach((resolve) => resolve());
    if (!element || !area || area.clientHeight === 0) return answer();
    gap.current = Number.parseFloat(getComputedStyle(element).rowGap) || 0;
    let changed = false;
    // A row's own top margin counts with it, so its pitch is the same whatever is rendered next to it.
    for (const row of rowElements(element)) {
      const margin = Number.parseFloat(getComputedStyle(row).marginTop) || 0;
      changed = heights.set(row.dataset.rowKey!, margin + row.offsetHeight + gap.current) || changed;
    }
    const current = view.current;
    if (current.pinned) {
      area.scrollTop = area.scrollHeight;
    } else if (current.anchor) {
      const row = rowElements(element).find((candidate) => candidate.dataset.rowKey === current.anchor!.key);
      const offset = row ? row.getBoundingClientRect().top - area.getBoundingClientRect().top : current.anchor.offset;
      if (Math.abs(offset - current.anchor.offset) >= 1) area.scrollTop += offset - current.anchor.offset;
    }
    if (!current.pinned) readView(area, element, current);
    answer();
    // New heights that leave the same rows and the same room around them change
    // nothing on the page: a first view whose rows all fit needs no second pass.
    if (changed) changed = differs(layout, layoutFor(keys, heights.offsets(keys), current, gap.current));
    // Measuring settles within a few passes; should it not, the rest waits a frame.
    settling.current = changed ? settling.current + 1 : 0;
    if (changed && settling.current <= MAX_SYNC_PASSES) redraw();
    else if (changed) requestAnimationFrame(redraw);
  });

  useEffect(() => {
    const element = list.current;
    const area = scrollParent(element);
    if (!element || !area) return;
    const onScroll = () => {
      readView(area, element, view.current);
      const keys = latestKeys.current;
      const next = rangeFor(keys, heights.offsets(keys), view.current);
      if (next.start !== shown.current.range.start || next.end !== shown.current.range.end) redraw();
    };
    // A row that grows or shrinks on its own (an image, an opened detail) is measured again.
    const known = new WeakMap<Element, number>();
    const resized = new ResizeObserver((entries) => {
      let grown = false;
      for (const entry of entries) {
        const height = entry.contentRect.height;
        const old = known.get(entry.target);
        known.set(entry.target, height);
        grown ||= old !== undefined && Math.abs(old - height) >= 1;
      }
      if (grown) redraw();
    });
    const observe = () => rowElements(element).forEach((row) => resized.observe(row));
    // A row that left the page is no longer watched: it would report a height of nothing.
    const rows = new MutationObserver((records) => {
      for (const record of records) record.removedNodes.forEach((node) => node instanceof Element && resized.unobserve(node));
      observe();
    });
    observe();
    rows.observe(element, { childList: true });
    area.addEventListener("scroll", onScroll, { passive: true });
    return () => {
      area.removeEventListener("scroll", onScroll);
      resized.disconnect();
      rows.disconnect();
    };
  }, [list, heights]);

  const reveal = (index: number) =>
    new Promise<HTMLElement | null>((resolve) => {
      const key = latestKeys.current[index];
      if (key === undefined) return resolve(null);
      view.current = { ...view.current, pinned: false, anchor: { key, offset: view.current.height * REVEAL_AT } };
      placing.current = true;
      waiting.current.push(() => resolve(list.current ? (rowElements(list.current).find((row) => row.dataset.rowKey === key) ?? null) : null));
      redraw();
    });

  return { ...layout, reveal };
}
