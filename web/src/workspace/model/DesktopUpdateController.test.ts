import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  CHECK_INTERVAL_MS,
  DesktopUpdateController,
  FIRST_CHECK_MS,
  hasUpdateToShow,
  SNOOZE_MS,
  WAKE_INTERVAL_MS,
  type DesktopUpdateDependencies,
  type UpdateHandle,
  type UpdateProgress,
} from "./DesktopUpdateController";
import { WorkspaceRequestError } from "../core/requestError";
import { isNewerVersion, shouldNotify } from "./updateVersions";
import { DEFAULT_UPDATE_PREFERENCES, type UpdatePreferences } from "./workspaceSettings";

const START = 1_800_000_000_000;

function handle(version = "1.3.0", download = async (onEvent: (event: UpdateProgress) => void) => {
  onEvent({ event: "Started", data: { contentLength: 300 } });
  onEvent({ event: "Progress", data: { chunkLength: 100 } });
  onEvent({ event: "Progress", data: { chunkLength: 200 } });
}) {
  return { version, body: "Notes", download: vi.fn(download), install: vi.fn(async () => {}), close: vi.fn(async () => {}) };
}

function rig(stored: Partial<UpdatePreferences> = {}, found: UpdateHandle | null = handle()) {
  const saved: UpdatePreferences[] = [];
  const deps = {
    load: vi.fn(async () => ({ ...DEFAULT_UPDATE_PREFERENCES, ...stored })),
    save: vi.fn(async (preferences: UpdatePreferences) => {
      saved.push(preferences);
    }),
    check: vi.fn(async () => found),
    error: vi.fn((failure: unknown) => `key:${String(failure)}`),
    activity: vi.fn(async () => ({ running: false })),
    prepare: vi.fn(async () => ({ id: "lease-1" })),
    release: vi.fn(async () => {}),
    restart: vi.fn(async () => {}),
    now: () => Date.now(),
  } satisfies DesktopUpdateDependencies;
  const controller = new DesktopUpdateController(deps);
  return { controller, deps, saved };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(START);
});
afterEach(() => vi.useRealTimers());

describe("version order", () => {
  it.each([
    ["1.3.0", "1.3.0-beta.2", true],
    ["1.3.0-beta.10", "1.3.0-beta.9", true],
    ["1.3.0-beta.1", "1.3.0-beta", true],
    ["1.3.0-beta", "1.3.0-alpha", true],
    ["1.10.0", "1.9.9", true],
    ["1.3.0", "1.3.0", false],
    ["1.3.0-beta.2", "1.3.0", false],
    ["1.3", "1.2.0", false],
    ["1.2.0", "1.3", false],
  ])("%s newer than %s: %s", (a, b, newer) => {
    expect(isNewerVersion(a, b)).toBe(newer);
  });

  it("offers a skipped version only when a newer one comes, and a snoozed one only after a day", () => {
    const skipped = { ...DEFAULT_UPDATE_PREFERENCES, skippedVersion: "1.3.0" };
    expect(shouldNotify("1.3.0", skipped, START)).toBe(false);
    expect(shouldNotify("1.3.1", skipped, START)).toBe(true);
    const snoozed = { ...DEFAULT_UPDATE_PREFERENCES, snooze: { version: "1.3.0", until: START + 10 } };
    expect(shouldNotify("1.3.0", snoozed, START)).toBe(false);
    expect(shouldNotify("1.3.0", snoozed, START + 10)).toBe(true);
    expect(shouldNotify("1.3.1", snoozed, START)).toBe(true);
  });
});

describe("the check schedule", () => {
  it("checks 30 s after start, then every six hours, and saves when it checked", async () => {
    const { controller, deps, saved } = rig();
    await controller.start();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1);
    expect(deps.check).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(deps.check).toHaveBeenCalledOnce();
    expect(controller.getSnapshot()).toMatchObject({ phase: "available", version: "1.3.0", notes: "Notes", notice: true });
    expect(saved.at(-1)?.lastChecked).toBe(START + FIRST_CHECK_MS);
    // The minute wake-ups find the next check due only six hours after the first.
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS);
    expect(deps.check).toHaveBeenCalledOnce();
    await vi.advanceTimersByTimeAsync(WAKE_INTERVAL_MS);
    expect(deps.check).toHaveBeenCalledTimes(2);
    controller.dispose();
  });

  it("keeps waking with automatic checks off but checks only by hand", async () => {
    const { controller, deps } = rig({ autoCheck: false });
    await controller.start();
    await vi.advanceTimersByTimeAsync(10 * WAKE_INTERVAL_MS);
    expect(deps.check).not.toHaveBeenCalled();
    await controller.check();
    expect(deps.check).toHaveBeenCalledOnce();
    controller.dispose();
  });

  it("stays quiet about a skipped or snoozed version on automatic checks, but not on a manual one", async () => {
    const { controller } = rig({ skippedVersion: "1.3.0" });
    await controller.start();
    await controller.check(false);
    expect(controller.getSnapshot()).toMatchObject({ phase: "available", notice: false });
    expect(hasUpdateToShow(controller.getSnapshot())).toBe(false);
    await controller.check(true);
    expect(controller.getSnapshot().notice).toBe(true);
    controller.dispose();
  });

  it("snoozes a version for a day and skips it on request", async () => {
    const { controller, saved } = rig();
    await controller.start();
    await controller.check();
    controller.later();
    expect(controller.getSnapshot().notice).toBe(false);
    controller.skip();
    await vi.runOnlyPendingTimersAsync();
    expect(saved.at(-2)?.snooze).toEqual({ version: "1.3.0", until: START + SNOOZE_MS });
    expect(saved.at(-1)).toMatchObject({ skippedVersion: "1.3.0", snooze: { version: "1.3.0" } });
    controller.dispose();
  });

  it("refuses a version that is not a version and closes its handle", async () => {
    const bad = handle("1.3");
    const { controller } = rig({}, bad);
    await controller.start();
    await controller.check();
    expect(controller.getSnapshot()).toMatchObject({ phase: "error", message: "key:Error: Invalid Tavo update version" });
    expect(bad.close).toHaveBeenCalled();
    controller.dispose();
  });
});

describe("preferences", () => {
  it("saves nothing until the stored preferences were read, and reports the unread state", async () => {
    const { controller, deps } = rig();
    deps.load.mockRejectedValueOnce(new Error("offline"));
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ message: "ws.updates.preferencesUnread", preferences: { autoCheck: false } });
    controller.setAutoCheck(true);
    await controller.check();
    expect(controller.getSnapshot().preferences.autoCheck).toBe(true);
    expect(deps.save).not.toHaveBeenCalled();
    controller.dispose();
  });

  it("keeps the user's choice when a save fails, and says so", async () => {
    const { controller, deps } = rig();
    await controller.start();
    deps.save.mockRejectedValueOnce(new Error("gone"));
    controller.setAutoCheck(false);
    await vi.runOnlyPendingTimersAsync();
    expect(controller.getSnapshot()).toMatchObject({ message: "ws.updates.preferencesUnknown", preferences: { autoCheck: false } });
    controller.dispose();
  });

  it("shows a refused save with the Core's reason", async () => {
    const { controller, deps } = rig();
    await controller.start();
    deps.save.mockRejectedValueOnce(
      new WorkspaceRequestError(
        { code: -32000, messageKey: "core.error.state_changed", params: {}, publicCode: "state_changed", technicalDetail: "" },
        "refused",
      ),
    );
    controller.setAutoCheck(false);
    await vi.runOnlyPendingTimersAsync();
    expect(controller.getSnapshot().message).toBe("core.error.state_changed");
    controller.dispose();
  });

  it("neither saves nor publishes after dispose", async () => {
    const { controller, deps } = rig();
    await controller.start();
    const seen = vi.fn();
    controller.subscribe(seen);
    controller.dispose();
    controller.setAutoCheck(false);
    await controller.check();
    expect(deps.save).not.toHaveBeenCalled();
    expect(deps.check).not.toHaveBeenCalled();
    expect(seen).not.toHaveBeenCalled();
  });

  it("ignores a load that finishes after dispose", async () => {
    const { controller, deps } = rig();
    let finish!: (value: UpdatePreferences) => void;
    deps.load.mockReturnValueOnce(new Promise((resolve) => (finish = resolve)));
    const starting = controller.start();
    controller.dispose();
    finish(DEFAULT_UPDATE_PREFERENCES);
    await starting;
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("download and restart", () => {
  it("downloads with progress while busy colleagues only get a message, and never checks meanwhile", async () => {
    let release!: () => void;
    const slow = handle("1.3.0", async (onEvent) => {
      onEvent({ event: "Started", data: { contentLength: 300 } });
      onEvent({ event: "Progress", data: { chunkLength: 120 } });
      await new Promise<void>((resolve) => (release = resolve));
    });
    const { controller, deps } = rig({}, slow);
    deps.activity.mockResolvedValue({ running: true });
    await controller.start();
    await controller.check();
    const downloading = controller.download();
    await vi.advanceTimersByTimeAsync(0);
    expect(controller.getSnapshot()).toMatchObject({ phase: "downloading", downloaded: 120, total: 300, message: "ws.updates.downloadBusy" });
    await controller.check();
    expect(deps.check).toHaveBeenCalledOnce();
    release();
    await downloading;
    expect(controller.getSnapshot()).toMatchObject({ phase: "ready", notice: true });
    expect(hasUpdateToShow(controller.getSnapshot())).toBe(true);
    controller.dispose();
  });

  it("takes no lease and installs nothing while colleagues work", async () => {
    const found = handle();
    const { controller, deps } = rig({}, found);
    await controller.start();
    await controller.check();
    await controller.download();
    deps.activity.mockResolvedValue({ running: true });
    await controller.restart();
    expect(controller.getSnapshot()).toMatchObject({ phase: "ready", message: "ws.updates.restartBusy" });
    expect(deps.prepare).not.toHaveBeenCalled();
    expect(found.install).not.toHaveBeenCalled();
    controller.dispose();
  });

  it("installs under a lease, restarts, and gives the lease back", async () => {
    const found = handle();
    const { controller, deps } = rig({}, found);
    await controller.start();
    await controller.check();
    await controller.download();
    await controller.restart();
    expect(found.install).toHaveBeenCalledOnce();
    expect(deps.restart).toHaveBeenCalledOnce();
    expect(deps.release).toHaveBeenCalledWith("lease-1");
    expect(controller.getSnapshot().installing).toBe(true);
    controller.dispose();
  });

  it("stays ready and gives the lease back when the install fails", async () => {
    const found = handle();
    found.install.mockRejectedValueOnce(new Error("rename failed"));
    const { controller, deps } = rig({}, found);
    await controller.start();
    await controller.check();
    await controller.download();
    await controller.restart();
    expect(controller.getSnapshot()).toMatchObject({ phase: "ready", installing: false, message: "ws.updates.restartUnknown" });
    expect(deps.restart).not.toHaveBeenCalled();
    expect(deps.release).toHaveBeenCalledWith("lease-1");
    controller.dispose();
  });
});
