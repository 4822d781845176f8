// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DesktopUpdaterArchitectureError } from "../../native";
import { installNativeMock, type NativeMock } from "../../testing/nativeMock";
import { desktopUpdateDependencies, SNOOZE_STORAGE_KEY, updateErrorKey } from "./desktopUpdateDependencies";
import { DEFAULT_UPDATE_PREFERENCES } from "./workspaceSettings";

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
  localStorage.clear();
});
afterEach(() => mock.remove());

function model(updates: unknown) {
  return {
    preferences: vi.fn(async () => ({ theme: "system", revision: 1, updates })),
    saveUpdatePreferences: vi.fn(async () => ({})),
    activity: vi.fn(async () => ({ running: false })),
    prepareUpdate: vi.fn(async () => ({ id: "lease" })),
    releaseUpdate: vi.fn(async () => {}),
  };
}

describe("the update controller's dependencies", () => {
  it.each([
    [new DesktopUpdaterArchitectureError(), "ws.updates.archMismatch"],
    [new Error("Minisign verification failed"), "ws.updates.signatureFailed"],
    [new Error("Tavo update check failed; current version remains usable"), "ws.updates.networkFailed"],
  ])("names %s as %s", (failure, key) => {
    expect(updateErrorKey(failure)).toBe(key);
  });

  it("fills a missing snooze from local storage and keeps the snooze there when saving", async () => {
    localStorage.setItem(SNOOZE_STORAGE_KEY, JSON.stringify({ version: "1.3.0", until: 99 }));
    const workspace = model({ autoCheck: false });
    const deps = desktopUpdateDependencies(workspace);
    await expect(deps.load()).resolves.toEqual({ ...DEFAULT_UPDATE_PREFERENCES, autoCheck: false, snooze: { version: "1.3.0", until: 99 } });
    localStorage.setItem(SNOOZE_STORAGE_KEY, JSON.stringify({ version: "1.3", until: 99 }));
    await expect(deps.load()).resolves.toMatchObject({ snooze: null });
    await deps.save({ ...DEFAULT_UPDATE_PREFERENCES, snooze: { version: "1.4.0", until: 5 } });
    expect(localStorage.getItem(SNOOZE_STORAGE_KEY)).toBe('{"version":"1.4.0","until":5}');
  });

  it("restarts through the desktop command", async () => {
    await desktopUpdateDependencies(model(undefined)).restart();
    expect(mock.commands()).toEqual(["desktop_restart_for_update"]);
  });
});
