import { describe, expect, it } from "vitest";
import type { AgentRecord } from "../../core/workspaceView";
import { profileFromSheet } from "./ColleaguePanel";
import { readFeatureList } from "../../core/featureList";
import { draftOf, draftProblems, draftReady, scheduleInput } from "./scheduleDraft";
import { recentTools } from "./WorkspaceInspector";

describe("colleague panel", () => {
  it("saves the sheet over the identity, leaving emptied fields out", () => {
    const agent = { agentId: "ag_1", identity: { displayName: "Mira", title: "Old", emoji: "✦", accent: "#123456" } } as unknown as AgentRecord;
    expect(profileFromSheet(agent, { displayName: "Mira C", title: "", emoji: "🙂", avatar: "data:image/png;base64,AAAA" })).toEqual({
      version: 1,
      displayName: "Mira C",
      emoji: "🙂",
      avatar: "data:image/png;base64,AAAA",
      accent: "#123456",
    });
  });

  it("lists the last eight distinct tools in order of first use", () => {
    const history = [
      { role: "assistant", tools: ["a", "b"] },
      { role: "user", tools: ["x"] },
      { role: "assistant", tools: ["a", { name: "c" }, "d", "e", "f", "g", "h", "i"] },
    ];
    expect(recentTools(history)).toEqual(["b", "c", "d", "e", "f", "g", "h", "i"]);
  });
});

describe("colleague schedules", () => {
  const list = readFeatureList({
    revision: 3,
    skills: [],
    schedules: [{ id: "s1", name: "Daily", agentId: "ag_1", enabled: false, schedule: { kind: "cron", expr: "0 9 * * *" }, tz: "UTC", task: "Report" }],
    scheduler: { entries: [{ id: "s1", nextRunAt: "2030-01-01T09:00:00Z" }] },
  })!;

  it("opens the editor with the schedule's texts and cron rule", () => {
    expect(draftOf(list.schedules[0]!)).toEqual({ name: "Daily", expr: "0 9 * * *", tz: "UTC", task: "Report" });
  });

  it("saves trimmed texts and keeps the schedule's enabled state", () => {
    const draft = { name: " Daily ", expr: " 0 10 * * * ", tz: " Europe/Berlin ", task: " Report \n" };
    expect(scheduleInput(list.schedules[0]!, draft, "ag_1")).toEqual({
      id: "s1",
      name: "Daily",
      schedule: { kind: "cron", expr: "0 10 * * *" },
      tz: "Europe/Berlin",
      task: "Report",
      agentId: "ag_1",
      enabled: false,
    });
    expect(draftReady({ ...draft, task: "  " })).toBe(false);
  });
});

describe("the colleague schedule editor's checks", () => {
  const draft = { name: "Daily", expr: "0 9 * * 1-5", tz: "Europe/Berlin", task: "Report" };

  it.each([
    [{}, []],
    [{ expr: "*/15 8-18 1,15 * *" }, []],
    [{ expr: " 0 9 * * 0,6 " }, []],
    [{ tz: "UTC" }, []],
    [{ expr: "hello world" }, ["expr"]],
    [{ expr: "0 9 * *" }, ["expr"]],
    [{ expr: "60 9 * * *" }, ["expr"]],
    [{ expr: "0 24 * * *" }, ["expr"]],
    [{ expr: "0 9 0 * *" }, ["expr"]],
    [{ expr: "0 9 * 13 *" }, ["expr"]],
    [{ expr: "0 9 * * 8" }, ["expr"]],
    [{ expr: "0 9 * * 5-1" }, ["expr"]],
    [{ expr: "*/0 9 * * *" }, ["expr"]],
    [{ tz: "Mars/Olympus" }, ["tz"]],
    [{ expr: "hello world", tz: "Mars/Olympus" }, ["expr", "tz"]],
    [{ tz: " " }, ["tz"]],
    // A blank rule is told by the disabled Save alone.
    [{ expr: " " }, []],
  ])("%j has problems in %j", (change, fields) => {
    const edited = { ...draft, ...change };
    expect(draftProblems(edited)).toEqual(fields);
    expect(draftReady(edited)).toBe(fields.length === 0 && edited.expr.trim() !== "");
  });
});
