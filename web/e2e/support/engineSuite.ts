// The hooks every screen suite against the fake engine shares: one browser for
// the file, and every engine home a test started removed after that test.
import { mkdirSync } from "node:fs";
import { afterAll, afterEach, beforeAll } from "vitest";
import type { EngineHome } from "./fakeEngine";
import { startShellHarness, type ShellHarness } from "./shellPage";

export interface EngineSuite {
  // The browser harness; set once the suite's first hook has run.
  harness(): ShellHarness;
  // Removes the home after the current test.
  track(home: EngineHome): EngineHome;
}

export function engineSuite(options: { screenshots?: string } = {}): EngineSuite {
  let harness: ShellHarness | undefined;
  const homes: EngineHome[] = [];

  beforeAll(async () => {
    harness = await startShellHarness();
    if (options.screenshots) mkdirSync(options.screenshots, { recursive: true });
  });
  afterEach(async () => {
    await Promise.all(homes.splice(0).map((home) => home.remove()));
  });
  afterAll(async () => {
    await harness?.close();
  });

  return {
    harness: () => {
      if (!harness) throw new Error("the shell harness has not started");
      return harness;
    },
    track: (home) => {
      homes.push(home);
      return home;
    },
  };
}

type Frame = ReturnType<EngineHome["frames"]>[number];

// The frames the page sent the engine with this method, oldest first.
export const sent = (home: EngineHome, method: string): Frame[] => home.frames().filter((frame) => frame.message?.method === method);
export const paramsOf = (frame: Frame | undefined) => (frame?.message?.params ?? {}) as Record<string, unknown>;
