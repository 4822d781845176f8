import { describe, expect, it } from "vitest";
import { SpaceSwitcher, type SpaceClient, type SpaceLoad } from "./spaceSwitch";

const directory = (activeId: string) => ({ activeId, spaces: [{ id: "personal" }, { id: "org:x" }] });

function setup(answers: { use?: (spaceId: string) => unknown; agents?: (call: number) => unknown; spaces?: () => unknown; mayLeave?: boolean } = {}) {
  const calls: string[] = [];
  const events: string[] = [];
  const applied: SpaceLoad[] = [];
  let agentCalls = 0;
  let current = directory("personal");
  const client: SpaceClient = {
    listSpaces: async () => {
      calls.push("spaces.list");
      return answers.spaces ? answers.spaces() : directory("org:x");
    },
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
    locale: () => "en",
    directory: () => current,
    workingFolder: () => "/p",
    mayLeave: () => answers.mayLeave ?? true,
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

describe("runRouteMutation", () => {
  it("runs the call behind the shield, then reloads the Space the engine names", async () => {
    const { switcher, calls, events, active } = setup();
    expect(await switcher.runRouteMutation(async () => "saved")).toBe("saved");
    expect(calls).toEqual(["spaces.list", "session.list", "agents.list"]);
    expect(events).toEqual(["shield", "error:", "reset", "shield", "error:", "reset", "unshield"]);
    expect(active()).toBe("org:x");
  });

  it.each([
    ["the call's failure before a reload that worked", {}, (): Promise<string> => Promise.reject(new Error("connection refused")), "connection refused"],
    ["an engine without authoritative Spaces", { spaces: () => ({}) }, async (): Promise<string> => "saved", "the Tavo engine does not support authoritative Spaces"],
    ["a refused leave", { mayLeave: false }, async (): Promise<string> => "saved", "Connection switch cancelled."],
  ])("fails with %s", async (_, answers, operation, message) => {
    const { switcher, events } = setup(answers);
    await expect(switcher.runRouteMutation(operation)).rejects.toThrow(message);
    // Whatever failed, the shield is down at the end, if it went up at all.
    expect(events.filter((event) => event.endsWith("shield")).at(-1) ?? "unshield").toBe("unshield");
  });

  it("refuses while a Space switch runs", async () => {
    const { switcher } = setup({ use: () => new Promise(() => {}) });
    void switcher.switchSpace("org:x");
    await expect(switcher.runRouteMutation(async () => "saved")).rejects.toThrow("Another Space switch is still in progress.");
  });
});
