import { describe, expect, it } from "vitest";
import type { TranscriptItem } from "../transcript/transcriptItems";
import { browserAddress, reviewLines, terminalEntries } from "./toolViews";

describe("review lines", () => {
  it("marks file headers, additions, removals and hunks", () => {
    const diff = "--- a/x.ts\n+++ b/x.ts\n@@ -1 +1 @@\n-old\n+new\n same";
    expect(reviewLines(diff).map((line) => line.kind)).toEqual(["file", "file", "hunk", "remove", "add", "context"]);
  });

  it("stops at 12,000 lines", () => {
    expect(reviewLines("+a\n".repeat(13_000))).toHaveLength(12_000);
  });
});

describe("terminal entries", () => {
  it("keeps the last 80 tools and notices, an empty body as an ellipsis", () => {
    const items: TranscriptItem[] = [
      { kind: "text", text: "ignored" },
      ...Array.from({ length: 85 }, (_, index): TranscriptItem => ({ kind: "tool", name: `t${index}`, preview: `out ${index}` })),
      { kind: "notice", text: "" },
    ];
    const entries = terminalEntries(items);
    expect(entries).toHaveLength(80);
    expect(entries[0]).toEqual({ label: "$ t6", body: "out 6" });
    expect(entries[79]).toEqual({ label: "tavo", body: "…" });
  });
});

describe("browser address", () => {
  it.each([
    ["localhost:3000", "http://localhost:3000"],
    [" HTTP://localhost:3000 ", "HTTP://localhost:3000"],
    ["https://127.0.0.1:3000", "https://127.0.0.1:3000"],
  ])("%j opens %j", (text, address) => {
    expect(browserAddress(text)).toBe(address);
  });
});
