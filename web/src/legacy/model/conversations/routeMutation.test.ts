import { describe, expect, it } from "vitest";
import { ROUTE_RELOAD_TEXTS, runRouteMutation } from "./routeMutation";
import { SpaceSwitcher } from "./spaceSwitch";

function setup(options: { spaces?: unknown; mayLeave?: boolean; withClient?: boolean } = {}) {
  const events: string[] = [];
  const client = {
    useSpace: async () => null,
    listSessions: async () => ({ sessions: [] }),
    listAgents: async () => ({ agents: [] }),
    listSpaces: async (cwd?: string) => {
      events.push(`spaces.list ${cwd}`);
      return options.spaces === undefined ? { activeId: "org:acme", spaces: [] } : options.spaces;
    },
  };
  const present = options.withClient ?? true;
  const spaces = new SpaceSwitcher({
    client: () => (present ? client : null),
    directory: () => ({ activeId: "personal", spaces: [] }),
    workingFolder: () => "/p",
    mayLeave: () => true,
    setSwitching: (on) => events.push(on ? "shield" : "unshield"),
    resetEngineState: () => undefined,
    apply: (load) => events.push(`apply ${(load.directory as { activeId: string }).activeId}`),
    clearDirectory: () => events.push("cleared"),
    setError: () => undefined,
  });
  const host = {
    client: () => (present ? client : null),
    locale: () => "en" as const,
    mayLeave: () => options.mayLeave ?? true,
    workingFolder: () => "/p",
    resetEngineState: () => events.push("reset"),
  };
  return { events, spaces, run: <T>(operation: () => Promise<T>) => runRouteMutation(spaces, host, operation) };
}

describe("a route change under the Space lock", () => {
  it("runs behind the shield, then reloads the active Space the engine names", async () => {
    const { events, run } = setup();
    await expect(run(async () => "answer")).resolves.toBe("answer");
    expect(events).toEqual(["shield", "reset", "unshield", "spaces.list /p", "shield", "apply org:acme", "unshield"]);
  });

  it.each([
    ["no engine", { withClient: false }, "Another Space switch is still in progress."],
    ["the leave guard refuses", { mayLeave: false }, "Connection switch cancelled."],
  ])("refuses when %s, without running the operation", async (_, options, message) => {
    const { run } = setup(options);
    let ran = false;
    await expect(run(async () => (ran = true))).rejects.toThrow(message);
    expect(ran).toBe(false);
  });

  it("refuses while a switch runs", async () => {
    const { spaces, run } = setup();
    spaces.claim();
    await expect(run(async () => 1)).rejects.toThrow("Another Space switch is still in progress.");
  });

  it("raises the operation's failure before the reload's, and still reloads", async () => {
    const { events, run } = setup({ spaces: null });
    await expect(run(async () => Promise.reject(new Error("engine said no")))).rejects.toThrow("engine said no");
    expect(events).toContain("spaces.list /p");
    await expect(run(async () => 1)).rejects.toThrow(ROUTE_RELOAD_TEXTS.noSpaces);
  });
});
