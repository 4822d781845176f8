// The hooks every screen suite against the fake engine shares: one browser for
// the file, and every engine home a test started removed after that test.
import { mkdirSync } from "node:fs";
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll } from "vitest";
import { engineHome, type EngineHome, type EngineRun } from "./fakeEngine";
import { LEGACY_COMMANDS, legacyEngineHome, type LegacyEngineHome } from "./legacyEngine";
import type { MockScript } from "../../src/testing/nativeMock";
import { startShellHarness, type OpenOptions, type ShellHarness } from "./shellPage";

export interface EngineSuite {
  // Starts an engine for the scenario and opens the shell connected to it.
  connect(scenario?: object, options?: Omit<OpenOptions, "script">): Promise<{ page: Page; home: EngineHome; engine: EngineRun }>;
  // Opens the shell in the older interface; its desktop commands find, start
  // and retire `tavo serve` engines in a private home. No engine runs yet.
  // `extraScript` answers further desktop commands, such as the updater's.
  openLegacy(
    scenario?: object,
    options?: Omit<OpenOptions, "script" | "prepare"> & { readonly extraScript?: MockScript },
  ): Promise<{ page: Page; home: LegacyEngineHome }>;
}

export function engineSuite({ screenshots }: { screenshots?: string } = {}): EngineSuite {
  let harness: ShellHarness | undefined;
  const homes: Array<{ remove(): Promise<void> }> = [];

  beforeAll(async () => {
    harness = await startShellHarness();
    if (screenshots) mkdirSync(screenshots, { recursive: true });
  });
  afterEach(async () => {
    await Promise.all(homes.splice(0).map((home) => home.remove()));
  });
  afterAll(async () => {
    await harness?.close();
  });

  return {
    connect: async (scenario = {}, options = {}) => {
      if (!harness) throw new Error("the shell harness has not started");
      const home = engineHome(scenario);
      // Removed after the current test, whatever it ends with.
      homes.push(home);
      const engine = await home.start();
      const page = await harness.open({ ...options, script: { workspace_connection: { answer: engine.connection } } });
      return { page, home, engine };
    },
    openLegacy: async (scenario = {}, { extraScript = {}, ...options } = {}) => {
      if (!harness) throw new Error("the shell harness has not started");
      const home = legacyEngineHome(scenario);
      homes.push(home);
      const relayed = Object.fromEntries(LEGACY_COMMANDS.map((command) => [command, { relay: true as const }]));
      const page = await harness.open({
        ...options,
        script: { workspace_entry_mode: { answer: "legacy" }, ...relayed, ...extraScript },
        prepare: (context) => context.exposeFunction("__TAVO_NATIVE_RELAY__", (command: string, args: Record<string, unknown>) => home.relay(command, args)),
      });
      return { page, home };
    },
  };
}

type Frame = ReturnType<EngineHome["frames"]>[number];

// The frames the page sent the engine with this method, oldest first.
export const sent = (home: EngineHome, method: string): Frame[] => home.frames().filter((frame) => frame.message?.method === method);
export const paramsOf = (frame: Frame | undefined) => (frame?.message?.params ?? {}) as Record<string, unknown>;
