import type { Transcript, TranscriptItem } from "./transcriptItems";

type TextItem = Extract<TranscriptItem, { kind: "text" }>;

function lastIndexWhere(items: Transcript, from: number, test: (item: TranscriptItem) => boolean): number {
  for (let index = items.length - 1; index >= from; index -= 1) {
    const item = items[index];
    if (item && test(item)) return index;
  }
  return -1;
}

/**
 * The turn's final reply against what streamed: nothing when they agree,
 * the missing tail when the reply goes further, and the reply in place of
 * the streamed text when they differ.
 */
export function mergeFinalReply(items: Transcript, reply: string): Transcript {
  if (reply.trim().length === 0) return items;
  let start = lastIndexWhere(items, 0, (item) => item.kind === "user" || item.kind === "end") + 1;
  const lastAction = lastIndexWhere(
    items,
    start,
    (item) => item.kind === "tool" || item.kind === "diff" || item.kind === "approval",
  );
  if (lastAction >= 0) start = lastAction + 1;
  const texts: { index: number; item: TextItem }[] = [];
  items.forEach((item, index) => {
    if (index >= start && item.kind === "text") texts.push({ index, item });
  });
  const first = texts[0];
  const last = texts[texts.length - 1];
  if (!first || !last) return [...items, { kind: "text", text: reply }];
  const joined = texts.map((each) => each.item.text).join("");
  if (joined === reply) return items;
  if (reply.startsWith(joined)) {
    return items.map((item, index) =>
      index === last.index ? { kind: "text", text: last.item.text + reply.slice(joined.length) } : item,
    );
  }
  const dropped = new Set(texts.slice(1).map((each) => each.index));
  return items.flatMap((item, index) => {
    if (index === first.index) return [{ kind: "text", text: reply } as const];
    return dropped.has(index) ? [] : [item];
  });
}
