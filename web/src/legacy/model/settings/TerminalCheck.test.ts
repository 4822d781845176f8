import { describe, expect, it, vi } from "vitest";
import { CLI_STATUS } from "../lifecycle/testing/fakeLifecycle";
import type { TerminalTavoStatus } from "../lifecycle/lifecycleServices";
import { TerminalCheck } from "./TerminalCheck";

const FOUND: TerminalTavoStatus = { path: "/usr/bin/tavo", version: "1.1.0", usesManagedCli: false, pathSource: "loginShell" };

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, no) => {
    resolve = ok;
    reject = no;
  });
  return { promise, resolve, reject };
}

describe("the login-shell check", () => {
  it("runs once at a time and hands on the managed status after both settle", async () => {
    const terminal = deferred<TerminalTavoStatus>();
    const onStatus = vi.fn();
    const inspectTerminal = vi.fn(() => terminal.promise);
    const check = new TerminalCheck({ inspectCli: async () => CLI_STATUS, inspectTerminal, onStatus, copy: async () => true });
    const first = check.run();
    void check.run();
    expect(inspectTerminal).toHaveBeenCalledTimes(1);
    expect(check.getSnapshot().checking).toBe(true);
    terminal.resolve(FOUND);
    await first;
    expect(check.getSnapshot()).toMatchObject({ terminal: FOUND, checking: false, checkFailed: false });
    expect(onStatus).toHaveBeenCalledWith(CLI_STATUS);
  });

  it("reports a failed probe as unavailable and keeps the status when the inspect fails", async () => {
    const onStatus = vi.fn();
    const check = new TerminalCheck({
      inspectCli: async () => Promise.reject(new Error("no home")),
      inspectTerminal: async () => Promise.reject(new Error("terminal CLI inspection could not finish")),
      onStatus,
      copy: async () => true,
    });
    await check.run();
    expect(check.getSnapshot()).toMatchObject({ terminal: null, checking: false, checkFailed: true });
    expect(onStatus).not.toHaveBeenCalled();
  });

  it.each([
    [true, "copied"],
    [false, "failed"],
  ] as const)("a copy answering %s reads %s, and the next check resets it", async (copied, state) => {
    const check = new TerminalCheck({ inspectCli: async () => CLI_STATUS, inspectTerminal: async () => FOUND, onStatus: () => {}, copy: async () => copied });
    await check.copy("export PATH=…");
    expect(check.getSnapshot().copyState).toBe(state);
    await check.run();
    expect(check.getSnapshot().copyState).toBe("ready");
  });
});
