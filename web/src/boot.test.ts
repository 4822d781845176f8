import { describe, expect, it } from "vitest";
import { startEntry, type EntryCommands, type EntryState } from "./boot";
import type { WorkspaceEntryMode } from "./native/bridge";

interface Scenario {
  crashReport?: "fails";
  entryMode: WorkspaceEntryMode | { fails: string };
  rendererReady?: "fails";
}

function fakeDesktop(scenario: Scenario) {
  const calls: string[] = [];
  const commands: EntryCommands = {
    async pendingCrashReport() {
      calls.push("pending_crash_report");
      if (scenario.crashReport === "fails") throw "no crash store";
      return null;
    },
    async workspaceEntryMode() {
      calls.push("workspace_entry_mode");
      if (typeof scenario.entryMode === "object") throw scenario.entryMode.fails;
      return scenario.entryMode;
    },
    async rendererReady() {
      calls.push("renderer_ready");
      if (scenario.rendererReady === "fails") throw "window is gone";
    },
  };
  return { calls, commands };
}

async function boot(desktop: boolean, scenario: Scenario, commits = 1) {
  const { calls, commands } = fakeDesktop(scenario);
  const rendered: EntryState[] = [];
  await startEntry({
    desktop,
    commands,
    render(state, onFirstCommit) {
      calls.push("render");
      rendered.push(state);
      for (let i = 0; i < commits; i += 1) onFirstCommit();
    },
  });
  await Promise.resolve();
  return { calls, rendered };
}

const fullOrder = ["pending_crash_report", "workspace_entry_mode", "render", "renderer_ready"];

describe("startEntry", () => {
  it.each<[string, Scenario, EntryState]>([
    ["everything answers", { entryMode: "legacy" }, { kind: "desktop", mode: "legacy" }],
    ["pending_crash_report fails", { crashReport: "fails", entryMode: "workspace" }, { kind: "desktop", mode: "workspace" }],
    [
      "workspace_entry_mode fails",
      { entryMode: { fails: "Invalid explicit legacy-entry switch" } },
      { kind: "failed", message: "Invalid explicit legacy-entry switch" },
    ],
    ["renderer_ready fails", { entryMode: "lab", rendererReady: "fails" }, { kind: "desktop", mode: "lab" }],
  ])("calls the commands in order when %s", async (_name, scenario, expected) => {
    const { calls, rendered } = await boot(true, scenario);
    expect(calls).toEqual(fullOrder);
    expect(rendered).toEqual([expected]);
  });

  it("reports readiness once even when the first commit is signalled twice", async () => {
    const { calls } = await boot(true, { entryMode: "workspace" }, 2);
    expect(calls.filter((c) => c === "renderer_ready")).toHaveLength(1);
  });

  it("skips every command in a plain browser", async () => {
    const { calls, rendered } = await boot(false, { entryMode: "workspace" });
    expect(calls).toEqual(["render"]);
    expect(rendered).toEqual([{ kind: "browser" }]);
  });
});
