import { describe, expect, it } from "vitest";
import type { AgentEntry } from "./agentRecords";
import { dismissedName, peopleMatching, pickerAgents } from "./agentChoice";

const agents: AgentEntry[] = [
  { ref: "main", name: "Tavo", scope: "main", identity: { displayName: "Tavo", title: "Main Agent" } },
  { ref: "global:zoe", name: "zoe", scope: "global", identity: { displayName: "Zoe", title: "Data Analyst", bio: "Reads the ledgers", traits: ["careful"] } },
  { ref: "project:site:ann", name: "ann", scope: "project", project: "site", description: "Frontend builder" },
  { ref: "global:mira", name: "mira", scope: "global", identity: { displayName: "Mira", title: "Product Designer" } },
];
const refs = (list: readonly AgentEntry[]) => list.map((agent) => agent.ref);

describe("agent choice", () => {
  it.each([
    ["", ["main", "global:zoe", "project:site:ann", "global:mira"]],
    ["  DESIGN ", ["global:mira"]],
    ["frontend", ["project:site:ann"]],
    // The bio is not part of the people list's match.
    ["ledgers", []],
  ])("the people list for %j", (search, expected) => {
    expect(refs(peopleMatching(agents, search))).toEqual(expected);
  });

  it.each([
    ["global:mira", "", ["global:mira", "project:site:ann", "main", "global:zoe"]],
    ["main", "ledgers", ["global:zoe"]],
    ["main", "CAREFUL", ["global:zoe"]],
    ["main", "site:ann", ["project:site:ann"]],
    ["main", "nobody", []],
  ])("the picker for %s searching %j", (current, search, expected) => {
    expect(refs(pickerAgents(agents, current, search))).toEqual(expected);
  });

  it.each([
    ["global:old-hand", "old-hand"],
    ["project:site:ann", "site:ann"],
    ["plain", "plain"],
  ])("a dismissed %s shows as %s", (ref, name) => {
    expect(dismissedName(ref)).toBe(name);
  });
});
