import { afterEach, describe, expect, it, vi } from "vitest";
import type { ExternalSession } from "../externalRecords";
import { LINK_TEXTS } from "./linkTexts";
import { choiceStamp, engineMark, linkLabel, linkStateLabel, pickerSessions, withTimeLimit } from "./linkRules";

const session = (id: string, change: Partial<ExternalSession> = {}): ExternalSession => ({
  id, sourceId: "codex", agentKind: "", title: id, workspaceName: "api", origin: "", ephemeral: false, updatedAt: "2026-12-01T10:00:00Z", state: "idle", ...change,
});
const labels = LINK_TEXTS.en;

afterEach(() => vi.useRealTimers());

describe("coding session picker rules", () => {
  it("keeps only linkable sessions, each once", () => {
    const sessions = [
      session("plain"),
      session("plain"),
      session("helper", { sourceId: "claude", origin: "subAgent" }),
      session("scratch", { sourceId: "claude", ephemeral: true }),
      session("rt-codex", { sourceId: "runtime", agentKind: "codex" }),
      session("rt-other", { sourceId: "runtime", agentKind: "opencode" }),
      session("oc", { sourceId: "opencode" }),
    ];
    expect(pickerSessions(sessions, "").map((entry) => entry.id).sort()).toEqual(["plain", "rt-codex"]);
  });

  it("puts sessions needing recovery last, then newest first and by id, and searches kind and workspace", () => {
    const sessions = [
      session("b", { updatedAt: "2026-12-02" }),
      session("stored", { state: "stored", updatedAt: "2026-12-09" }),
      session("a", { updatedAt: "2026-12-02" }),
      session("new", { updatedAt: "2026-12-05", sourceId: "runtime", agentKind: "claude", workspaceName: "web" }),
    ];
    expect(pickerSessions(sessions, "").map((entry) => entry.id)).toEqual(["new", "a", "b", "stored"]);
    expect(pickerSessions(sessions, " CLAUDE ").map((entry) => entry.id)).toEqual(["new"]);
    expect(pickerSessions(sessions, "web").map((entry) => entry.id)).toEqual(["new"]);
  });

  it.each([
    [{ sourceId: "runtime", agentKind: "claude" }, "Managed connection · Claude Code", "CL"],
    [{ sourceId: "runtime", agentKind: "codex" }, "Managed connection · Codex", "CX"],
    [{ sourceId: "claude" }, "Claude Code", "CL"],
    [{ sourceId: "codex" }, "Codex", "CX"],
  ])("labels %j as %s with mark %s", (change, label, mark) => {
    expect(linkLabel(session("x", change), labels)).toBe(label);
    expect(engineMark(session("x", change))).toBe(mark);
  });

  it.each([
    ["stored", "Recover first"],
    ["error", "Recover first"],
    ["unknown", "Recover first"],
    ["working", "Running"],
    ["waiting", "Awaiting input"],
    ["idle", "Available"],
  ])("state %s reads %s", (state, text) => {
    expect(linkStateLabel(session("x", { state }), labels)).toBe(text);
  });

  it("stamps a choice with the id's tail and the minute", () => {
    expect(choiceStamp(session("session-0123456789"))).toBe("23456789 · 2026-12-01 10:00");
  });

  it("fails a link request that stays unanswered for 15 seconds", async () => {
    vi.useFakeTimers();
    const pending = withTimeLimit(new Promise(() => {}), labels.timedOut);
    const outcome = expect(pending).rejects.toThrow("coding connection request timed out");
    await vi.advanceTimersByTimeAsync(14_999);
    await vi.advanceTimersByTimeAsync(1);
    await outcome;
  });
});
