import { describe, expect, it } from "vitest";
import type { AgentRecord } from "../../core/workspaceView";
import { profileFromSheet } from "./ColleaguePanel";
import { draftReady, readFeatureList, scheduleInput } from "./featureList";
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

  it("reads the list and refuses one with a malformed schedule", () => {
    expect(list.revision).toBe(3);
    expect(list.nextRuns.get("s1")).toBe("2030-01-01T09:00:00Z");
    expect(readFeatureList({ revision: 1, schedules: [{ id: "s", agentId: "a" }] })).toBeNull();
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
