import { describe, expect, it } from "vitest";
import type { DesktopCrashDraft } from "../native/crashCommands";
import { sampleCrashDraft } from "../testing/crashDraft";
import { buildCrashSubmission, crashKindLabelKey, crashTimeText, limitNote } from "./crashSubmission";

const draft: DesktopCrashDraft = sampleCrashDraft;

describe("buildCrashSubmission", () => {
  it("copies the draft, adds the engine version, the UTC time and the trimmed note, in the sent order", () => {
    const report = buildCrashSubmission(draft, "  clicked New session \n");
    expect(Object.entries(report)).toEqual([
      ["reportVersion", 1],
      ["consentVersion", 1],
      ["appVersion", "1.2.1"],
      ["engineVersion", "1.2.0"],
      ["platform", "linux"],
      ["arch", "x86_64"],
      ["kind", "renderer_exception"],
      ["occurredAt", "2026-01-01T00:00:00.123Z"],
      ["fingerprint", draft.fingerprint],
      ["summary", draft.summary],
      ["userDescription", "clicked New session"],
      ["context", ["Composer", "Sidebar"]],
    ]);
  });

  it.each([
    ["spaces only", "   \t\n ", ""],
    ["nothing", "", ""],
  ])("sends a note of %s as an empty text", (_name, note, sent) => {
    expect(buildCrashSubmission({ ...draft, context: [] }, note)).toMatchObject({ userDescription: sent, context: [] });
  });

  it("refuses a crash time that is no valid date", () => {
    expect(() => buildCrashSubmission({ ...draft, occurredAtMs: 1e20 }, "")).toThrow(RangeError);
  });
});

describe("limitNote", () => {
  it.each([
    ["1,300 letters", "a".repeat(1300), 1200],
    ["exactly 1,200 letters", "a".repeat(1200), 1200],
    ["700 emoji (1,400 UTF-16 units)", "😀".repeat(700), 1200],
    ["a pair cut in half at the limit", "a".repeat(1199) + "😀", 1199],
    ["a short note", "short", 5],
  ])("cuts %s to %i UTF-16 units", (_name, note, length) => {
    const limited = limitNote(note);
    expect(limited.length).toBe(length);
    expect(note.startsWith(limited)).toBe(true);
    expect(() => encodeURIComponent(limited)).not.toThrow(); // no half surrogate pair
  });
});

describe("crash manifest texts", () => {
  it.each([
    ["not a number", Number.NaN],
    ["beyond the last date", 1e20],
  ])("shows — for a time that is %s", (_name, ms) => {
    expect(crashTimeText(ms, "en")).toBe("—");
  });

  it("shows a valid time as a local date and time for the language", () => {
    expect(crashTimeText(draft.occurredAtMs, "en")).toMatch(/2026|2025/);
  });

  it.each([
    ["unclean_exit", "ws.crash.kind.uncleanExit"],
    ["renderer_exception", "ws.crash.kind.rendererException"],
    ["renderer_unresponsive", "ws.crash.kind.rendererUnresponsive"],
    ["Unclean_exit", null],
    ["toString", null],
  ])("labels the kind %s with %s", (kind, key) => {
    expect(crashKindLabelKey(kind)).toBe(key);
  });
});
