import { describe, expect, it } from "vitest";
import { SpaceSwitcher, type SpaceClient, type SpaceLoad } from "./spaceSwitch";

const directory = (activeId: string) => ({ activeId, spaces: [{ id: "personal" }, { id: "org:x" }] });

function setup(answers: { use?: (spaceId: string) => unknown; agents?: (call: number) => unknown } = {}) {
  const calls: string[] = [];
  const events: string[] = [];
  const applied: SpaceLoad[] = [];
  let agentCalls = 0;
  let current = directory("personal");
  const client: SpaceClient = {
    useSpace: async (spaceId) => {
      calls.push(`spaces.use ${spaceId}`);
      return answers.use ? answers.use(spaceId) : directory(spaceId);
    },
    listSessions: async () => {
      calls.push("session.list");
      return { sessions: [] };
    },
    listAgents: async () => {
      calls.push("agents.list");
      agentCalls += 1;
      return answers.agents ? answers.agents(agentCalls) : { agents: [] };
    },
  };
  const switcher = new SpaceSwitcher({
    client: () => client,
    directory: () => current,
    workingFolder: () => "/p",
    mayLeave: () => true,
    setSwitching: (on) => events.push(on ? "shield" : "unshield"),
    resetEngineState: () => events.push("reset"),
    apply: (load) => {
      applied.push(load);
      current = load.directory as typeof current;
    },
    clearDirectory: () => events.push("cleared"),
    setError: (text) => events.push(`error:${text}`),
  });
  return { switcher, calls, events, applied, active: () => current.activeId };
}

describe("switchSpace", () => {
  it("answers true at once for the active Space", async () => {
    const { switcher, calls } = setup();
    expect(await switcher.switchSpace("personal")).toBe(true);
    expect(calls).toEqual([]);
  });

  it("switches behind the shield and loads the Space's conversations and agents", async () => {
    const { switcher, calls, events, active } = setup();
    expect(await switcher.switchSpace("org:x")).toBe(true);
    expect(calls).toEqual(["spaces.use org:x", "session.list", "agents.list"]);
    expect(events).toEqual(["shield", "error:", "reset", "unshield"]);
    expect(active()).toBe("org:x");
  });

  it.each([
    ["another active Space", { use: (id: string) => directory(id === "org:x" ? "org:y" : id) }, "the engine returned a different active Space"],
    ["no agent catalog", { agents: (call: number) => (call === 1 ? {} : { agents: [] }) }, "the engine did not return an Agent catalog for the active Space"],
    ["a catalog of another Space", { agents: (call: number) => ({ agents: call === 1 ? [{ ref: "a", spaceId: "personal" }] : [] }) }, "the Agent catalog does not match the active Space"],
  ])("returns to the old Space when the engine answers %s", async (_, answers, message) => {
    const { switcher, calls, events, active } = setup(answers);
    expect(await switcher.switchSpace("org:x")).toBe(false);
    expect(calls.filter((call) => call.startsWith("spaces.use"))).toEqual(["spaces.use org:x", "spaces.use personal"]);
    expect(active()).toBe("personal");
    expect(events.at(-2)).toBe(`error:${message}`);
    expect(events.at(-1)).toBe("unshield");
  });

  it("clears the directory when the way back fails too", async () => {
    const { switcher, events } = setup({
      use: (id) => {
        throw new Error(`refused ${id}`);
      },
    });
    expect(await switcher.switchSpace("org:x")).toBe(false);
    expect(events).toContain("cleared");
    expect(events).toContain("error:refused org:x");
  });
});
