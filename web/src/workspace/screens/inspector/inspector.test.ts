import { describe, expect, it } from "vitest";
import type { AgentRecord } from "../../core/workspaceView";
import { profileFromSheet } from "./ColleaguePanel";
import { readFeatureList } from "../../core/featureList";
import { draftOf, draftReady, scheduleInput } from "./scheduleDraft";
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
