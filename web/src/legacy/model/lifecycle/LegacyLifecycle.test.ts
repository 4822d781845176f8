import { describe, expect, it, vi } from "vitest";
import type { DesktopUpdateHandle } from "./lifecycleServices";
import { fakeLifecycle, FakeEngine, record, STORAGE_STATUS } from "./testing/fakeLifecycle";
import { SNOOZE_KEY } from "./updateSnooze";

const until = (check: () => boolean) => vi.waitFor(() => expect(check()).toBe(true));

function handle(version: string, download: DesktopUpdateHandle["download"] = async () => {}): DesktopUpdateHandle {
  return {
    rid: 1,
    available: true,
    currentVersion: "1.2.1",
    version,
    date: null,
    body: null,
    rawJson: {},
    download: vi.fn(download),
    install: vi.fn(async () => {}),
    downloadAndInstall: vi.fn(async () => {}),
    close: vi.fn(async () => {}),
  };
}

describe("the desktop update", () => {
  it.each([
    ["1.3.0", false],
    ["1.4.0", true],
  ])("at mount, offers %s unless that version is snoozed (shown: %s)", async (version, shown) => {
    const offer = handle(version);
    const { lifecycle, services } = fakeLifecycle({ checkUpdate: vi.fn(async () => offer) });
    services.storage!.setItem(SNOOZE_KEY, JSON.stringify({ version: "1.3.0", until: Date.now() + 60_000 }));
    lifecycle.mount();
    await until(() => lifecycle.state.update.availableVersion === version);
    expect(lifecycle.state.update.noticeVisible).toBe(shown);
    expect(offer.close).toHaveBeenCalled();
    lifecycle.unmount();
  });

  it("downloads with progress, stages the update and snoozes it for a day with Later", async () => {
    const seen: unknown[] = [];
    const offer = handle("1.3.0", async (onEvent) => {
      onEvent!({ event: "Started", data: { contentLength: 400 } });
      onEvent!({ event: "Progress", data: { chunkLength: 100 } });
      seen.push(lifecycle.state.update.progress);
      onEvent!({ event: "Finished" });
      seen.push(lifecycle.state.update.progress);
    });
    const { lifecycle, services } = fakeLifecycle({ checkUpdate: vi.fn(async () => offer) });
    lifecycle.t = (key) => `<${key}>`;
    await lifecycle.downloadDesktopUpdate();
    expect(seen).toEqual([
      { downloaded: 100, total: 400 },
      { downloaded: 400, total: 400 },
    ]);
    expect(lifecycle.state.update).toMatchObject({
      downloaded: true,
      downloading: false,
      stagedVersion: "1.3.0",
      statusText: "<restartToApply>",
      statusTone: "success",
    });
    lifecycle.snoozeDesktopUpdate();
    expect(JSON.parse(services.storage!.getItem(SNOOZE_KEY)!).version).toBe("1.3.0");
    expect(lifecycle.state.update.noticeVisible).toBe(false);
  });

  it("after a failed restart, retires the engine again and restarts without installing twice", async () => {
    const engine = new FakeEngine();
    let discovery: string | null = record(5);
    engine.methods["server.shutdown"] = () => {
      discovery = null;
      queueMicrotask(() => engine.sockets.at(-1)!.finishClose());
      return { result: { accepted: true } };
    };
    const offer = handle("1.3.0");
    const restartAfterUpdate = vi.fn(async (): Promise<void> => {
      throw new Error("rollback update restart marker: denied");
    });
    const { lifecycle, services } = fakeLifecycle(
      {
        checkUpdate: vi.fn(async () => offer),
        readDiscovery: vi.fn(async () => discovery),
        startServe: vi.fn(async () => {
          discovery = record(6);
          return 6;
        }),
        restartAfterUpdate,
        sleep: async () => {},
      },
      engine,
    );
    await lifecycle.connectEngine();
    await lifecycle.downloadDesktopUpdate();
    await lifecycle.applyDownloadedUpdate();
    expect(lifecycle.state.update).toMatchObject({ statusText: "rollback update restart marker: denied", statusTone: "error", downloading: false });
    // The retired engine was started again.
    expect(services.startServe).toHaveBeenCalledTimes(1);
    expect(lifecycle.state.phase).toBe("ready");

    restartAfterUpdate.mockResolvedValueOnce(undefined as never);
    await lifecycle.applyDownloadedUpdate();
    expect(offer.install).toHaveBeenCalledTimes(1);
    expect(restartAfterUpdate).toHaveBeenCalledTimes(2);
    expect(engine.sent("server.shutdown")).toHaveLength(2);
  });

  it("says the update is lost without a staged download, and refuses while a task runs on an engine without shutdown", async () => {
    const engine = new FakeEngine();
    engine.served = ["initialize", "session.list", "events.snapshot"];
    engine.methods["events.snapshot"] = () => ({ result: { streamId: "s", throughSequence: 0, taskStates: [{ sessionId: "s1", state: "running" }] } });
    const { lifecycle } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(5)) }, engine);
    lifecycle.t = (key) => `<${key}>`;
    await lifecycle.applyDownloadedUpdate();
    expect(lifecycle.state.update).toMatchObject({ statusText: "<updateStateLost>", statusTone: "error", noticeVisible: true });
    await lifecycle.connectEngine();
    await lifecycle.applyDownloadedUpdate();
    expect(lifecycle.state.update).toMatchObject({ statusText: "<restartBusy>", statusTone: "warning" });
  });

  it("reports an update check failure in the notice, cut to 160", async () => {
    const { lifecycle } = fakeLifecycle({ checkUpdate: vi.fn(async () => Promise.reject(new Error("z".repeat(300)))) });
    await lifecycle.downloadDesktopUpdate();
    expect(lifecycle.state.update).toMatchObject({ statusText: "z".repeat(160), statusTone: "error", noticeVisible: true });
    expect(lifecycle.showsUpdateNotice()).toBe(true);
  });
});

describe("the command-line tool", () => {
  it("installs when not current and words the outcome", async () => {
    const { lifecycle, services } = fakeLifecycle({
      synchronizeCli: vi.fn(async () => ({ path: "/p", bundledVersion: "1.2.0", available: true, installed: false, current: false, managed: false, blocked: false })),
    });
    lifecycle.t = (key) => `<${key}>`;
    lifecycle.mount();
    await until(() => lifecycle.state.cli.status !== null);
    await lifecycle.installCommandLineTool();
    expect(services.installCli).toHaveBeenCalledTimes(1);
    expect(lifecycle.state.cli).toMatchObject({ installing: false, tone: "success", message: "<cliInstallSuccess> 1.2.0" });
    // Now current and managed: nothing more to do.
    await lifecycle.installCommandLineTool();
    expect(services.installCli).toHaveBeenCalledTimes(1);
    lifecycle.unmount();
  });
});

describe("ensurePresentationEngine", () => {
  const PRESENTATION = ["presentation.update", "presentation.render", "presentation.preview"];

  it("answers at once for an engine that draws presentations", async () => {
    const engine = new FakeEngine();
    engine.served = [...engine.served, ...PRESENTATION];
    engine.extra = { capabilities: { methods: engine.served, events: ["event.surface"], features: [] } };
    const { lifecycle, services } = fakeLifecycle({ readDiscovery: vi.fn(async () => record(5)) }, engine);
    await lifecycle.connectEngine();
    expect(await lifecycle.ensurePresentationEngine()).toBe(true);
    expect(services.startServe).not.toHaveBeenCalled();
  });

  it("switches engines and says so when the bundled one cannot draw them either", async () => {
    const engine = new FakeEngine();
    let discovery: string | null = record(5);
    engine.methods["server.shutdown"] = () => {
      discovery = null;
      queueMicrotask(() => engine.sockets.at(-1)!.finishClose());
      return { result: { accepted: true } };
    };
    const { lifecycle, services } = fakeLifecycle(
      {
        readDiscovery: vi.fn(async () => discovery),
        startServe: vi.fn(async () => {
          discovery = record(6);
          return 6;
        }),
        sleep: async () => {},
      },
      engine,
    );
    await lifecycle.connectEngine();
    expect(await lifecycle.ensurePresentationEngine()).toBe(false);
    expect(services.startServe).toHaveBeenCalledTimes(1);
    expect(lifecycle.state.errorText).toBe(
      "Presentation Workbench needs the native surface and editing capabilities in bundled engine 1.2.0. Restart the bundled engine in Settings and try again.",
    );
  });
});

describe("the update storage", () => {
  it("is never offered for cleaning when the desktop says it is unsupported, and words a cleaning", async () => {
    const cleaned = { ...STORAGE_STATUS, supported: true, reclaimedBytes: 1536 };
    const { lifecycle } = fakeLifecycle({ cleanUpdateStorage: vi.fn(async () => cleaned) });
    lifecycle.t = (key) => `<${key}>`;
    lifecycle.mount();
    await until(() => lifecycle.state.update.storage !== null);
    expect(lifecycle.canCleanUpdateStorage()).toBe(false);
    await lifecycle.cleanUpdateStorage();
    expect(lifecycle.state.update.cleanResult).toEqual({ tone: "success", title: "<updateStorageCleaned> · 1.5 KB" });
    lifecycle.unmount();
  });
});
