import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import { checkDesktopUpdate, DesktopUpdaterArchitectureError, INSTALL_BEFORE_DOWNLOAD, updateErrorText } from "./desktopUpdateCheck";

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => mock.remove());

const offer = (rawJson: Record<string, unknown>) => ({
  rid: 7,
  currentVersion: "1.2.1",
  version: "1.3.0",
  date: null,
  body: "Notes",
  rawJson,
});

const manifest = (url: string) => ({ platforms: { "linux-aarch64": { url } } });

describe("the desktop update check", () => {
  it("gives null without touching the guard when there is no newer release", async () => {
    await expect(checkDesktopUpdate()).resolves.toBeNull();
    expect(mock.commands()).toEqual(["desktop_updater_target", "desktop_check_update"]);
  });

  it("passes any manifest on Linux, where the target is null", async () => {
    mock.script("desktop_check_update", { answer: offer({ version: "1.3.0" }) });
    const handle = await checkDesktopUpdate();
    expect(handle).toMatchObject({ available: true, rid: 7, version: "1.3.0", body: "Notes" });
  });

  it.each([
    ["names neither architecture", "https://example.com/tavo.AppImage", false],
    ["names aarch64", "https://example.com/Tavo-aarch64.AppImage", true],
    ["names both arm64 and x64", "https://example.com/Tavo-arm64-x64.AppImage", false],
  ])("guards another target's entry that %s", async (_, url, passes) => {
    mock.script("desktop_updater_target", { answer: "linux-aarch64" });
    mock.script("desktop_check_update", { answer: offer(manifest(url)) });
    if (passes) {
      await expect(checkDesktopUpdate()).resolves.not.toBeNull();
      expect(mock.commands()).not.toContain("plugin:resources|close");
    } else {
      await expect(checkDesktopUpdate()).rejects.toBeInstanceOf(DesktopUpdaterArchitectureError);
      expect(mock.calls.at(-1)).toEqual({ command: "plugin:resources|close", args: { rid: 7 } });
    }
  });

  it("passes the native message of a failed check on unchanged", async () => {
    mock.script("desktop_check_update", { reject: "Tavo update check failed; current version remains usable" });
    await expect(checkDesktopUpdate()).rejects.toThrow("Tavo update check failed; current version remains usable");
  });

  it("installs only what it downloaded, and releases both resources on close", async () => {
    mock.script("desktop_check_update", { answer: offer({}) });
    const handle = (await checkDesktopUpdate())!;
    await expect(handle.install()).rejects.toThrow(INSTALL_BEFORE_DOWNLOAD);
    expect(mock.commands()).not.toContain("plugin:updater|install");

    await handle.download(() => {}, { headers: { Accept: "application/octet-stream" } });
    const download = mock.calls.find((call) => call.command === "plugin:updater|download")!;
    expect(download.args).toMatchObject({ rid: 7, headers: [["Accept", "application/octet-stream"]] });
    expect(handle.downloadedBytes).toBe(2);
    await handle.close();
    expect(mock.calls.slice(-2)).toEqual([
      { command: "plugin:resources|close", args: { rid: 2 } },
      { command: "plugin:resources|close", args: { rid: 7 } },
    ]);
  });

  it("installs with the update's and the download's resources", async () => {
    mock.script("desktop_check_update", { answer: offer({}) });
    const handle = (await checkDesktopUpdate())!;
    await handle.download();
    await handle.install();
    expect(mock.calls.at(-1)).toEqual({ command: "plugin:updater|install", args: { updateRid: 7, bytesRid: 2 } });
    expect(handle.downloadedBytes).toBeUndefined();
  });
});

describe("update error texts of the older interface", () => {
  it("explains an architecture mismatch in the interface's language", () => {
    expect(updateErrorText("zh", new DesktopUpdaterArchitectureError())).toMatch(/^更新清单/);
    expect(updateErrorText("en", new DesktopUpdaterArchitectureError())).toContain("this computer's architecture");
  });

  it("keeps the first 160 code units of any other error", () => {
    expect(updateErrorText("en", new Error("x".repeat(300)))).toHaveLength(160);
    expect(updateErrorText("en", "plain")).toBe("plain");
  });
});
