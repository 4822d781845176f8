import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { sampleCrashDraft } from "../testing/crashDraft";
import { installNativeMock, type NativeMock } from "../testing/nativeMock";
import * as native from "./index";

let mock: NativeMock;
beforeEach(() => {
  mock = installNativeMock();
});
afterEach(() => mock.remove());

const draft = sampleCrashDraft;

const submission: native.DesktopCrashSubmission = {
  ...draft,
  engineVersion: "1.2.0",
  occurredAt: "2026-01-01T00:00:00.000Z",
  userDescription: "",
};

// Every own command of the desktop side: the call, and the arguments it sends.
const commands: [string, () => Promise<unknown>, Record<string, unknown>][] = [
  ["renderer_ready", () => native.rendererReady(), {}],
  ["set_badge", () => native.setBadge(3), { count: 3 }],
  ["ensure_extension_window_width", () => native.ensureExtensionWindowWidth(), {}],
  ["workspace_entry_mode", () => native.workspaceEntryMode(), {}],
  ["workspace_connection", () => native.workspaceConnection("zh-Hans"), { clientLocale: "zh-Hans" }],
  ["workspace_dev_connection", () => native.workspaceDevConnection(), {}],
  ["start_serve", () => native.startServe(), {}],
  ["read_discovery", () => native.readDiscovery(), {}],
  ["read_serve_log", () => native.readServeLog(), {}],
  ["terminate_legacy_serve", () => native.terminateLegacyServe(77), { expectedPid: 77 }],
  ["start_panel", () => native.startPanel({ command: "kanban", args: ["--port", "4310"], portHint: 4310 }), { command: "kanban", args: ["--port", "4310"], portHint: 4310 }],
  ["inspect_command_line_tavo", () => native.inspectCommandLineTavo(), {}],
  ["install_command_line_tavo", () => native.installCommandLineTavo(), {}],
  ["synchronize_command_line_tavo", () => native.synchronizeCommandLineTavo(), {}],
  ["inspect_terminal_tavo", () => native.inspectTerminalTavo(), {}],
  ["workspace_media_reveal", () => native.workspaceMediaReveal("a".repeat(64)), { id: "a".repeat(64) }],
  ["workspace_media_download", () => native.workspaceMediaDownload("b".repeat(64)), { id: "b".repeat(64) }],
  ["workspace_file_open", () => native.workspaceFileOpen("c".repeat(64)), { id: "c".repeat(64) }],
  ["workspace_export_conversation", () => native.workspaceExportConversation("# Notes"), { text: "# Notes" }],
  ["get_home", () => native.getHome(), {}],
  ["write_temp_image", () => native.writeTempImage("iVBORw0KGgo="), { dataBase64: "iVBORw0KGgo=" }],
  ["classify_attachment_paths", () => native.classifyAttachmentPaths(["/tmp/a.txt"]), { paths: ["/tmp/a.txt"] }],
  ["read_presentation_image", () => native.readPresentationImage("/tmp/a.png"), { path: "/tmp/a.png" }],
  ["pending_crash_report", () => native.pendingCrashReport(), {}],
  ["discard_pending_crash_report", () => native.discardPendingCrashReport(), {}],
  ["record_renderer_failure", () => native.recordRendererFailure("TypeError", ["Composer"]), { errorName: "TypeError", componentNames: ["Composer"] }],
  ["submit_crash_report", () => native.submitCrashReport(submission), { report: submission }],
  ["desktop_update_info", () => native.desktopUpdateInfo(), {}],
  ["desktop_restart_for_update", () => native.desktopRestartForUpdate(), {}],
  ["desktop_updater_target", () => native.desktopUpdaterTarget(), {}],
  ["desktop_check_update", () => native.desktopCheckUpdate(), {}],
  ["take_update_restart_marker", () => native.takeUpdateRestartMarker(), {}],
  ["restart_after_update", () => native.restartAfterUpdate(), {}],
  ["inspect_desktop_update_storage", () => native.inspectDesktopUpdateStorage(), {}],
  ["clean_desktop_update_storage", () => native.cleanDesktopUpdateStorage(), {}],
];

describe("typed native services", () => {
  it("cover the 35 own commands once each", () => {
    expect(new Set(commands.map(([name]) => name)).size).toBe(35);
  });

  it.each(commands)("%s sends its arguments and accepts the documented answer", async (command, call, args) => {
    const outcome = await call().then(
      () => "answered",
      (reason: unknown) => reason,
    );
    // Release builds always refuse the lab connection.
    const expected = command === "workspace_dev_connection" ? "Workspace Dev is unavailable in release builds" : "answered";
    expect(outcome).toBe(expected);
    expect(mock.calls).toEqual([{ command, args }]);
  });

  it.each(commands)("%s rejects with the desktop's bare message", async (command, call) => {
    mock.script(command, { reject: `${command} failed here` });
    await expect(call()).rejects.toBe(`${command} failed here`);
  });

  // Answers of the wrong shape reject rather than reach a screen typed wrongly.
  it.each<[string, unknown, () => Promise<unknown>]>([
    ["workspace_entry_mode", "Legacy", () => native.workspaceEntryMode()],
    ["workspace_entry_mode", null, () => native.workspaceEntryMode()],
    ["pending_crash_report", { ...draft, context: "Composer" }, () => native.pendingCrashReport()],
    ["pending_crash_report", { ...draft, occurredAtMs: undefined }, () => native.pendingCrashReport()],
    ["pending_crash_report", "draft", () => native.pendingCrashReport()],
    ["submit_crash_report", { reportId: "r", status: "Received", occurrenceCount: 1 }, () => native.submitCrashReport(submission)],
    ["submit_crash_report", { reportId: 7, status: "received", occurrenceCount: 1 }, () => native.submitCrashReport(submission)],
    ["ensure_extension_window_width", "true", () => native.ensureExtensionWindowWidth()],
    ["classify_attachment_paths", [{ path: "/a", kind: "link" }], () => native.classifyAttachmentPaths(["/a"])],
    ["desktop_check_update", { rid: 1, version: "1.3.0" }, () => native.desktopCheckUpdate()],
  ])("%s rejects the answer %j", async (command, answer, call) => {
    mock.script(command, { answer });
    await expect(call()).rejects.toBe(`Unexpected answer from ${command}`);
  });

  it.each(["workspace", "lab", "legacy"])("accepts the entry mode %s", async (mode) => {
    mock.script("workspace_entry_mode", { answer: mode });
    await expect(native.workspaceEntryMode()).resolves.toBe(mode);
  });

  it("passes a pending crash draft through, and null when there is none", async () => {
    mock.script("pending_crash_report", [{ answer: draft }, { answer: null }]);
    await expect(native.pendingCrashReport()).resolves.toEqual(draft);
    await expect(native.pendingCrashReport()).resolves.toBeNull();
  });

  it("leaves out the optional panel arguments that were not given", async () => {
    await native.startPanel({ command: "kanban", args: [] });
    expect(mock.calls[0]!.args).toEqual({ command: "kanban", args: [] });
  });

  it("reject outside the desktop app", async () => {
    mock.remove();
    await expect(native.rendererReady()).rejects.toBe(native.DESKTOP_UNAVAILABLE_MESSAGE);
    expect(native.isDesktopShell()).toBe(false);
  });
});
