// The older engine's home as the page reaches it: the four desktop commands
// start, find, read and retire a real `tavo serve` through the native mock.
import { describe, expect, it } from "vitest";
import { engineSuite } from "./support/engineSuite";
import { fakeEngineExe } from "./support/fakeEngine";

describe.skipIf(!fakeEngineExe)("legacy engine home", () => {
  const suite = engineSuite();

  it("starts an engine, finds its record and log, and retires it", async () => {
    const { page, home } = await suite.openLegacy();
    const invoke = (command: string, args?: Record<string, unknown>) =>
      page.evaluate(([name, sent]) => globalThis.__TAVO_DESKTOP__!.invoke(name, sent), [command, args] as const);

    const pid = (await invoke("start_serve")) as number;
    await expect.poll(() => invoke("read_discovery"), { timeout: 10_000 }).not.toBeNull();
    const record = JSON.parse((await invoke("read_discovery")) as string) as Record<string, unknown>;
    expect(record).toMatchObject({ host: "127.0.0.1", pid });
    expect(await invoke("read_serve_log")).toContain("listening on 127.0.0.1");

    await expect(invoke("terminate_legacy_serve", { expectedPid: pid + 1 })).rejects.toThrow("the running Tavo engine changed");
    await invoke("terminate_legacy_serve", { expectedPid: pid });
    expect(await invoke("read_discovery")).toBeNull();
    expect(home.readDiscovery()).toBeNull();
  });
});
