import { describe, expect, it } from "vitest";
import type { SessionRecord } from "../window/engineRecords";
import type { Zone } from "../window/zones";
import { AgentConversations } from "./agentConversations";

const WORKSPACE = "/home/ana/.tavo/workspace";
const session = (id: string, cwd: string, updatedAt: string, extra: Partial<SessionRecord> = {}): SessionRecord => ({
  id,
  title: id,
  cwd,
  model: "m",
  spaceId: "personal",
  updatedAt,
  source: "interactive",
  archived: false,
  ...extra,
});

const SESSIONS = [
  session("mira-old", "/srv/site", "2026-01-01", { agentRef: "global:mira" }),
  session("mira-new", "/srv/site", "2026-02-01", { agentRef: "global:mira" }),
  session("mira-org", "/srv/site", "2026-03-01", { agentRef: "global:mira", spaceId: "org:x" }),
  session("main-chat", WORKSPACE, "2026-02-01"),
];

function setup(options: { zone?: Zone; refuseZone?: boolean; occupied?: string[]; canCreate?: boolean; space?: string } = {}) {
  const log: string[] = [];
  let zone: Zone = options.zone ?? "chat";
  const flows = new AgentConversations({
    sessions: () => SESSIONS,
    activeSpaceId: () => options.space ?? "personal",
    zone: () => zone,
    setZone: (next) => {
      log.push(`zone ${next}`);
      if (options.refuseZone) return false;
      zone = next;
      return true;
    },
    openSession: (id) => void log.push(`open ${id}`),
    startConversation: async (cwd, agentRef) => {
      log.push(`start ${cwd} ${agentRef}`);
      return "created";
    },
    loadAgents: async (id) => void log.push(`agents ${id}`),
    canCreateAgents: () => options.canCreate ?? true,
    switching: () => false,
    personalWorkspace: () => WORKSPACE,
    occupied: (id) => (options.occupied ?? []).includes(id),
    stageDraft: (id, text) => void log.push(`draft ${id} ${text}`),
    creationPrompt: () => "prompt",
    setError: (text) => void log.push(`error ${text}`),
  });
  return { flows, log };
}

describe("opening an agent's conversation", () => {
  it.each([
    ["its newest conversation of the active Space in that folder", "global:mira", "/srv/site", {}, ["zone projects", "open mira-new", "agents mira-new"]],
    ["a new one where it has none", "global:zoe", "/srv/site", { zone: "projects" as Zone }, ["start /srv/site global:zoe", "agents created"]],
    ["nothing when the zone change is refused", "global:mira", "/srv/site", { refuseZone: true }, ["zone projects"]],
  ])("opens %s", async (_, ref, folder, options, expected) => {
    const { flows, log } = setup(options);
    await flows.openAgentConversation(ref, folder);
    expect(log).toEqual(expected);
  });
});

describe("a fresh topic", () => {
  it.each([
    ["in the folder's zone, entered first", {}, ["zone projects", "start /srv/site global:mira"], "created"],
    ["not at all when that zone is refused", { refuseZone: true }, ["zone projects"], null],
  ])("starts %s", async (_, options, expected, answer) => {
    const { flows, log } = setup(options);
    expect(await flows.startFreshTopic("global:mira", "/srv/site")).toBe(answer);
    expect(log).toEqual(expected);
  });
});

describe("colleague creation", () => {
  it.each([
    ["stages the prompt in the main agent's conversation of the personal workspace", {}, ["open main-chat", "draft main-chat prompt"]],
    ["starts a new conversation when that one is busy or read-only", { occupied: ["main-chat"] }, [`start ${WORKSPACE} main`, "draft created prompt"]],
    ["does nothing outside the personal Space", { space: "org:x" }, []],
    ["does nothing on an engine that cannot create agents", { canCreate: false }, []],
  ])("%s", async (_, options, expected) => {
    const { flows, log } = setup(options);
    await flows.startColleagueCreation();
    expect(log).toEqual(expected);
  });
});
