// The only way screens reach the desktop side. Every failure surfaces as a
// bare message string so screens can show it without unwrapping.

export type DesktopArgs = Record<string, unknown>;

export interface TavoDesktopMarker {
  readonly invoke: (command: string, args?: DesktopArgs) => Promise<unknown>;
}

declare global {
  // Injected (frozen) by the desktop app into the top frame of its own page.
  var __TAVO_DESKTOP__: TavoDesktopMarker | undefined;
}

export const DESKTOP_UNAVAILABLE_MESSAGE =
  "Tavo desktop commands are unavailable outside the desktop app";

function desktopMarker(): TavoDesktopMarker | null {
  const marker: unknown = globalThis.__TAVO_DESKTOP__;
  if (typeof marker !== "object" || marker === null) return null;
  return typeof (marker as { invoke?: unknown }).invoke === "function"
    ? (marker as TavoDesktopMarker)
    : null;
}

export function isDesktopShell(): boolean {
  return desktopMarker() !== null;
}

export function failureMessage(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

export async function invoke<T = unknown>(command: string, args?: DesktopArgs): Promise<T> {
  const marker = desktopMarker();
  if (!marker) throw DESKTOP_UNAVAILABLE_MESSAGE;
  try {
    return (await marker.invoke(command, args)) as T;
  } catch (reason) {
    throw failureMessage(reason);
  }
}

export type CrashReportDraft = Record<string, unknown>;

export type WorkspaceEntryMode = "workspace" | "legacy" | "lab";

const ENTRY_MODES: readonly WorkspaceEntryMode[] = ["workspace", "legacy", "lab"];

export async function pendingCrashReport(): Promise<CrashReportDraft | null> {
  const draft = await invoke("pending_crash_report");
  if (draft === null || draft === undefined) return null;
  if (typeof draft !== "object" || Array.isArray(draft)) {
    throw "Unexpected pending crash report answer";
  }
  return draft as CrashReportDraft;
}

export async function workspaceEntryMode(): Promise<WorkspaceEntryMode> {
  const mode = await invoke("workspace_entry_mode");
  if (!ENTRY_MODES.includes(mode as WorkspaceEntryMode)) {
    throw `Unexpected workspace entry mode: ${JSON.stringify(mode)}`;
  }
  return mode as WorkspaceEntryMode;
}

export async function rendererReady(): Promise<void> {
  await invoke("renderer_ready");
}
