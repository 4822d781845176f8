import { describe, expect, it } from "vitest";
import type { PluginRecord, SkillRecord } from "../window/engineRecords";
import { matchingPlugins, matchingSkills, skillSource, tabForKey } from "./capabilities";

const plugins: PluginRecord[] = [
  { name: "slides", enabled: true, description: "Build presentations", panels: [] },
  { name: "web.tools", enabled: false, description: "Browse and Capture pages", panels: [] },
];
const skills: SkillRecord[] = [
  { id: "release-notes", description: "Write notes from the changelog", source: "project" },
  { id: "handover", description: "Prepare a shift handover", source: "team" },
];

describe("the capability directory", () => {
  it.each([
    ["", ["slides", "web.tools"], ["release-notes", "handover"]],
    ["  CAPTURE ", ["web.tools"], []],
    ["notes", [], ["release-notes"]],
    // Name and description are searched as one text.
    ["slides build", ["slides"], []],
  ])("searching %j", (search, pluginNames, skillIds) => {
    expect(matchingPlugins(plugins, search).map((plugin) => plugin.name)).toEqual(pluginNames);
    expect(matchingSkills(skills, search).map((skill) => skill.id)).toEqual(skillIds);
  });

  it.each([
    ["skills", "ArrowLeft", "installed"],
    ["skills", "ArrowRight", "installed"],
    ["installed", "ArrowRight", "skills"],
    ["installed", "Home", "skills"],
    ["skills", "End", "installed"],
    ["skills", "Enter", null],
  ] as const)("from %s, %s moves to %s", (from, key, to) => {
    expect(tabForKey(from, key)).toBe(to);
  });

  it.each([
    ["project", { key: "skillSourceProject" }],
    ["global", { key: "skillSourcePersonal" }],
    ["plugin", { key: "skillSourceCapability" }],
    ["team", { text: "team" }],
  ])("labels the source %s", (source, label) => {
    expect(skillSource(source)).toEqual(label);
  });
});
