import { describe, expect, it } from "vitest";
import { isReminderOnly, visibleMessageText, visibleTextOr } from "./visibleText";

const ACTIVE = "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=file\nintent=edit\n]\n\n";
const TRIAGE = "[Sent while you were working on the above — TRIAGE before continuing:\nrun the tests\n]\n\n";

describe("visible message text", () => {
  it.each([
    ["plain text stays unchanged, untrimmed", "  hello \n", "  hello \n"],
    ["a reminder-only message with blank lines around it", "\n\n<system-reminder>\nbe brief\n</system-reminder>\n  ", ""],
    ["a reminder followed by typed text is not reminder-only", "<system-reminder>x</system-reminder>\nhi", "<system-reminder>x</system-reminder>\nhi"],
    ["mismatched reminder tags are not a reminder", "<system-reminder>x</other>", "<system-reminder>x</other>"],
    ["one active-object block", `${ACTIVE}fix the title`, "fix the title"],
    ["a triage block, then an active-object block", `${TRIAGE}${ACTIVE}and this`, "and this"],
    ["a marker without its closing bracket and blank line", "[TAVO_DESKTOP_ACTIVE_WORK_OBJECT\nkind=file\n]\nno blank line", ""],
    ["five stacked blocks keep the fifth", `${ACTIVE.repeat(5)}typed`, `${ACTIVE}typed`],
    ["a marker not at the start stays", `hi ${ACTIVE}`, `hi ${ACTIVE}`],
    ["a value that is not a string", 42, ""],
  ])("%s", (_name, input, expected) => {
    expect(visibleMessageText(input)).toBe(expected);
  });

  it("tells reminder-only texts apart", () => {
    expect(isReminderOnly("<system-reminder>a\nb</system-reminder>")).toBe(true);
    expect(isReminderOnly("text")).toBe(false);
    expect(isReminderOnly(null)).toBe(false);
  });

  it("falls back when nothing visible is left", () => {
    expect(visibleTextOr(`${ACTIVE}   `, "(attachment)")).toBe("(attachment)");
    expect(visibleTextOr(`${ACTIVE} typed `, "x")).toBe("typed");
  });
});
