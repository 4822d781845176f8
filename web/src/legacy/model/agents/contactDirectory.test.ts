import { describe, expect, it } from "vitest";
import type { AgentEntry } from "./agentRecords";
import { contactDirectory, filteredConversations } from "./contactDirectory";
import { agentRoster, mainAgentRecord } from "./mainAgent";

const main = mainAgentRecord({ locale: "en", home: "/home/a", spaceId: "personal", personal: true });
const designer: AgentEntry = { ref: "global:designer", name: "designer", identity: { displayName: "Mira", title: "Product Designer", traits: ["calm"] } };
const writer: AgentEntry = { ref: "global:writer", name: "writer", description: "Release notes" };
const idle: AgentEntry = { ref: "global:idle", name: "analyst" };
const conversation = (id: string, agentRef: string | undefined, updatedAt: string, title = "") => ({ id, agentRef, updatedAt, title, cwd: "/p", model: "gpt-5" });

const listed = [
  conversation("m1", undefined, "2026-01-01T00:00:00Z", "Offsite"),
  conversation("w1", "global:writer", "2026-01-03T00:00:00Z", "Launch note"),
  conversation("w2", "global:writer", "2026-01-02T00:00:00Z"),
  conversation("d1", "global:designer", "2026-01-02T00:00:00Z", "Icons"),
];

describe("contactDirectory", () => {
  it("orders by the latest conversation, agents without one last, the main agent before others, then by name", () => {
    const contacts = contactDirectory([designer, idle, writer, main, { ref: "global:also-idle", name: "aardvark" }], listed, "");
    expect(contacts.map((contact) => [contact.agent.ref, contact.latest?.id ?? null])).toEqual([
      ["global:writer", "w1"],
      ["global:designer", "d1"],
      ["main", "m1"],
      ["global:also-idle", null],
      ["global:idle", null],
    ]);
  });

  it("puts the main agent first among agents without conversations", () => {
    expect(contactDirectory([idle, main], [], "").map((contact) => contact.agent.ref)).toEqual(["main", "global:idle"]);
  });

  it.each([
    ["product designer", ["global:designer", "main"]],
    ["CALM", ["global:designer", "main"]],
    ["launch", ["global:writer", "main"]],
    ["release notes", ["global:writer", "main"]],
    ["nobody matches", ["main"]],
    ["   ", ["global:writer", "global:designer", "main"]],
  ])("searching %j keeps %j and never hides the main agent", (search, refs) => {
    expect(contactDirectory([main, designer, writer], listed, search).map((contact) => contact.agent.ref)).toEqual(refs);
  });

  it("sorts a selected agent's conversations pinned first, then newest, then by id", () => {
    const list = [conversation("b", "x", "2026-01-01T00:00:00Z"), conversation("a", "x", "2026-01-01T00:00:00Z"), conversation("c", "x", "2026-01-05T00:00:00Z")];
    expect(filteredConversations(list, "", ["b"]).map((each) => each.id)).toEqual(["b", "c", "a"]);
  });
});

describe("agentRoster", () => {
  it("adds the main record, lets the catalog replace it, keeps other Spaces out and puts the root first", () => {
    const catalogMain: AgentEntry = { ref: "main", name: "Tavo (catalog)", spaceId: "personal" };
    const roster = agentRoster([writer, { ...designer, spaceId: "org:x" }, catalogMain], "personal", main);
    expect(roster.map((agent) => agent.name)).toEqual(["Tavo (catalog)", "writer"]);
    expect(agentRoster([], "personal", main)[0]?.identity?.title).toBe("Main Agent");
  });
});
