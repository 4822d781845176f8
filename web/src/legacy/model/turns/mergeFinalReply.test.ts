import { describe, expect, it } from "vitest";
import { mergeFinalReply } from "./mergeFinalReply";
import type { Transcript } from "./transcriptItems";

const user = { kind: "user", text: "hi" } as const;
const tool = { kind: "tool", name: "bash", preview: "ls" } as const;
const text = (value: string) => ({ kind: "text", text: value }) as const;

describe("mergeFinalReply", () => {
  it.each<[string, Transcript, string, Transcript]>([
    ["blank reply", [user, text("Hello")], "  ", [user, text("Hello")]],
    ["equal to the streamed text", [user, text("Hel"), text("lo")], "Hello", [user, text("Hel"), text("lo")]],
    ["longer: the tail extends the last text", [user, text("Hel")], "Hello", [user, text("Hello")]],
    ["different: replaces the first, drops the rest", [user, text("a"), text("b")], "Other", [user, text("Other")]],
    ["nothing streamed: appended", [user], "Hi", [user, text("Hi")]],
    ["only text after the last tool counts", [user, text("Plan"), tool, text("Done")], "Done!", [user, text("Plan"), tool, text("Done!")]],
    ["text of an earlier turn is left alone", [text("old"), { kind: "end", usage: null }, user], "new", [text("old"), { kind: "end", usage: null }, user, text("new")]],
  ])("%s", (_name, items, reply, expected) => {
    expect(mergeFinalReply(items, reply)).toEqual(expected);
  });
});
