// The client against the real fake engine over loopback. Runs when the
// native build is there (scripts/test.sh names the engine's executable).
import { afterEach, describe, expect, it } from "vitest";

import { WorkspaceCoreClient } from "./client";
import { fakeLocalization } from "../testing/fakeLocalization";
import { fakeEngineExe, nodeSocketFactory, startFakeEngine, type RunningEngine } from "../../testing/fakeEngineProcess";

const running: RunningEngine[] = [];

async function engine(scenario: object = {}): Promise<RunningEngine> {
  const started = await startFakeEngine(scenario);
  running.push(started);
  return started;
}

afterEach(() => {
  for (const started of running.splice(0)) started.stop();
});

describe.skipIf(!fakeEngineExe)("client against the fake engine", () => {
  it("completes the handshake and a method round trip", async () => {
    const started = await engine({ methods: { "workspace.list": { result: { workspaces: [] } } } });
    const client = new WorkspaceCoreClient(started.connection, () => {}, {
      localization: fakeLocalization("zh-Hans"),
      socketFactory: nodeSocketFactory,
    });
    await client.initialize(started.connection.token as string);
    expect(client.supportsCapability("workspace.message-timing.v1")).toBe(true);
    await expect(client.request("workspace.list")).resolves.toEqual({ workspaces: [] });
    const sent = started.frames().map((frame) => frame.message);
    expect(sent[0]).toMatchObject({ jsonrpc: "2.0", method: "initialize", params: { token: started.connection.token } });
    expect(sent.at(-1)).toMatchObject({ method: "workspace.list", params: { clientLocale: { tag: "zh-Hans", fallback: ["en"] } } });
    client.close();
  });

  it("routes a pushed change notice", async () => {
    const started = await engine({ notifyAfterOpen: [{ method: "workspace.changed", delayMs: 300 }] });
    const client = new WorkspaceCoreClient(started.connection, () => {}, {
      localization: fakeLocalization(),
      socketFactory: nodeSocketFactory,
    });
    const changed = new Promise((resolve) => client.setChangedListener(resolve));
    await client.initialize(started.connection.token as string);
    await expect(changed).resolves.toBeTruthy();
    client.close();
  });

  it("is refused with a wrong token", async () => {
    const started = await engine();
    let disconnect = () => {};
    const disconnected = new Promise<void>((resolve) => (disconnect = resolve));
    const client = new WorkspaceCoreClient(started.connection, () => disconnect(), {
      localization: fakeLocalization(),
      socketFactory: nodeSocketFactory,
    });
    await expect(client.initialize("0".repeat(64))).rejects.toBeInstanceOf(Error);
    // The engine closes the socket after refusing; the test's time limit bounds the wait.
    await disconnected;
    client.close();
  });
});
