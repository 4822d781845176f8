import { describe, expect, it } from "vitest";
import type { CommandLineTavoStatus } from "../lifecycle/lifecycleServices";
import { cliBadge, cliNotices, installDisabled, installLabelKey, pathLine, terminalBadge } from "./commandLineTool";

const status = (change: Partial<CommandLineTavoStatus> = {}): CommandLineTavoStatus => ({
  path: "/home/ada/.tavo/bin/tavo",
  bundledVersion: "1.2.0",
  available: true,
  installed: true,
  current: true,
  managed: true,
  blocked: false,
  ...change,
});

describe("the command-line tool card", () => {
  it.each([
    ["blocked and not available", { blocked: true, available: false }, "cliBlocked", "warning"],
    ["unavailable but installed", { available: false }, "cliUnavailable", "warning"],
    ["unavailable, nothing installed", { available: false, installed: false, current: false, managed: false }, "cliUnavailable", "neutral"],
    ["current and managed", {}, "cliCurrent", "success"],
    ["current, not managed", { managed: false }, "cliManual", "warning"],
    ["outdated", { current: false }, "cliNeedsUpdate", "warning"],
    ["missing", { installed: false, current: false, managed: false }, "cliNotInstalled", "neutral"],
  ])("badge when %s", (_name, change, key, tone) => {
    expect(cliBadge(status(change))).toEqual({ key, tone });
  });

  it.each([
    [null, false, "cliInstall", true],
    [status(), true, "cliInstalling", true],
    [status(), false, "cliCurrent", true],
    [status({ managed: false }), false, "cliManage", false],
    [status({ current: false }), false, "cliUpdate", false],
    [status({ installed: false, current: false, managed: false }), false, "cliInstall", false],
    [status({ installed: false, current: false, managed: false, blocked: true }), false, "cliInstall", true],
    [status({ installed: false, current: false, managed: false, available: false }), false, "cliInstall", true],
  ])("install button for %j installing=%s", (given, installing, label, disabled) => {
    expect(installLabelKey(given, installing)).toBe(label);
    expect(installDisabled(given, installing)).toBe(disabled);
  });

  it.each([
    ["blocked and unavailable: only the blocked notice", status({ blocked: true, available: false, current: false, managed: false }), "", "success", ["cliBlockedTitle"]],
    ["unavailable", status({ available: false, current: false }), "", "success", ["cliUnavailableTitle"]],
    ["managed", status(), "", "success", ["cliReadyTitle"]],
    ["manual copy", status({ managed: false }), "", "success", ["cliManualTitle"]],
    ["install outcome replaces the state notice", status(), "Command-line Tavo installed at version 1.2.0", "success", ["Command-line Tavo installed at version 1.2.0"]],
    ["outdated copy has none", status({ current: false }), "", "success", []],
  ] as const)("notices: %s", (_name, given, message, tone, titles) => {
    expect(cliNotices(given, message, tone).map((notice) => notice.titleKey ?? notice.title)).toEqual(titles);
  });

  it("gives the success message the PATH reminder and the error message none", () => {
    expect(cliNotices(status(), "done", "success")[0]).toMatchObject({ tone: "success", bodyKey: "cliPathReminder" });
    expect(cliNotices(status(), "disk full", "error")[0]).toEqual({ tone: "error", title: "disk full", bodyKey: undefined });
  });

  it.each([
    ["an ordinary home", "/home/ada/.tavo/bin/tavo", `export PATH='/home/ada/.tavo/bin':"$PATH"; hash -r`],
    ["a home with a single quote", "/tmp/o'neil/.tavo/bin/tavo", `export PATH='/tmp/o'\\''neil/.tavo/bin':"$PATH"; hash -r`],
    ["an empty path", "", null],
    ["a carriage return", "/home/a\rb/.tavo/bin/tavo", null],
    ["a line feed", "/home/a\nb/.tavo/bin/tavo", null],
    ["a NUL", "/home/a\0b/.tavo/bin/tavo", null],
    ["a relative home", "home/ada/.tavo/bin/tavo", null],
    ["no directory", "tavo", null],
  ])("PATH line for %s", (_name, path, line) => {
    expect(pathLine(status({ path }))).toBe(line);
  });

  it.each([
    ["not managed", { managed: false }],
    ["blocked", { blocked: true }],
    ["not installed", { installed: false }],
  ])("no PATH line when %s", (_name, change) => {
    expect(pathLine(status(change))).toBeNull();
  });

  const t = (key: string) => `<${key}>`;
  it.each([
    ["checking", { terminal: null, checking: true, checkFailed: false }, status(), "<cliTerminalChecking>", "neutral"],
    ["failed", { terminal: null, checking: false, checkFailed: true }, status(), "<cliTerminalCheckFailed>", "neutral"],
    ["nothing found", { terminal: { path: null, version: null, usesManagedCli: false, pathSource: "loginShell" }, checking: false, checkFailed: false }, status(), "<cliTerminalNotFound>", "neutral"],
    ["the managed copy", { terminal: { path: "/h/.tavo/bin/tavo", version: "1.2.0", usesManagedCli: true, pathSource: "loginShell" }, checking: false, checkFailed: false }, status(), "1.2.0 · <cliTerminalManaged>", "success"],
    ["the managed path of an unmanaged copy", { terminal: { path: "/h/.tavo/bin/tavo", version: "1.2.0", usesManagedCli: true, pathSource: "loginShell" }, checking: false, checkFailed: false }, status({ managed: false }), "1.2.0 · <cliTerminalManaged>", "warning"],
    ["another install without a version", { terminal: { path: "/usr/bin/tavo", version: null, usesManagedCli: false, pathSource: "loginShell" }, checking: false, checkFailed: false }, status(), "<cliTerminalUnknownVersion> · <cliTerminalOther>", "warning"],
  ] as const)("terminal badge when %s", (_name, view, given, text, tone) => {
    expect(terminalBadge(view, given, t)).toEqual({ text, tone });
  });
});
