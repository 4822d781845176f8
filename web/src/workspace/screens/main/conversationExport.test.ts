import { describe, expect, it } from "vitest";
import { buildConversationExport, EXPORT_BOUNDARY_UNAVAILABLE } from "./conversationExport";

const you = "You";

describe("conversation export", () => {
  it("writes the title on one line and blocks between separators", () => {
    const text = buildConversationExport({
      title: "Mira",
      you,
      start: 0,
      messages: [
        { role: "user", content: "Check the figures." },
        { role: "assistant", text: "The totals add up.\n\n- a\n- b" },
      ],
    });
    expect(text).toBe("# Mira\n\n### You\n\nCheck the figures.\n\n---\n\n### Mira\n\nThe totals add up.\n\n- a\n- b\n");
  });

  it("exports an empty conversation with a line break in its title as the title line and three line feeds", () => {
    expect(buildConversationExport({ title: " Two\r\nlines ", you, start: 0, messages: [] })).toBe("# Two  lines\n\n\n");
  });

  it("skips tool entries, hidden reminders, blank bodies and messages before the start; strips injected context", () => {
    const text = buildConversationExport({
      title: "Tavo",
      you,
      start: 1,
      messages: [
        { role: "user", content: "before the restart" },
        { role: "user", content: "\n<system-reminder>quiet</system-reminder>\n" },
        { role: "tool" },
        { role: "assistant", text: "   " },
        { role: "user", content: "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=file\n]\n\nkept" },
      ],
    });
    expect(text).toBe("# Tavo\n\n### You\n\nkept\n");
  });

  it("names group authors by absolute index", () => {
    const text = buildConversationExport({
      title: "Launch",
      you,
      start: 0,
      messages: [
        { role: "user", content: "hi" },
        { role: "assistant", text: "hello" },
      ],
      authors: ["You", "Mira\nChen"],
    });
    expect(text).toBe("# Launch\n\n### You\n\nhi\n\n---\n\n### Mira Chen\n\nhello\n");
  });

  it.each([
    ["a start past the end", 3, undefined],
    ["a negative start", -1, undefined],
    ["a fractional start", 0.5, undefined],
    ["an author list of another length", 0, ["You"]],
  ])("refuses %s", (_name, start, authors) => {
    const messages = [{ role: "user", content: "a" }, { role: "assistant", text: "b" }];
    expect(() => buildConversationExport({ title: "T", you, start, messages, authors })).toThrow(EXPORT_BOUNDARY_UNAVAILABLE);
  });
});
