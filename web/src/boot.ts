import type { WorkspaceEntryMode } from "./native/bridge";
import { failureMessage } from "./native/bridge";

export interface EntryCommands {
  pendingCrashReport(): Promise<unknown>;
  workspaceEntryMode(): Promise<WorkspaceEntryMode>;
  rendererReady(): Promise<unknown>;
}

export type EntryState =
  | { readonly kind: "browser" }
  | { readonly kind: "desktop"; readonly mode: WorkspaceEntryMode }
  | { readonly kind: "failed"; readonly message: string };

export interface EntryOptions {
  readonly desktop: boolean;
  readonly commands: EntryCommands;
  // Must call onFirstCommit once the screen for `state` is on the page.
  render(state: EntryState, onFirstCommit: () => void): void;
}

export async function startEntry({ desktop, commands, render }: EntryOptions): Promise<void> {
  if (!desktop) {
    render({ kind: "browser" }, () => {});
    return;
  }

  try {
    await commands.pendingCrashReport();
  } catch {
    // A missing crash report must never keep the interface from starting.
  }

  let state: EntryState;
  try {
    state = { kind: "desktop", mode: await commands.workspaceEntryMode() };
  } catch (reason) {
    state = { kind: "failed", message: failureMessage(reason) };
  }

  // Effects may run more than once (StrictMode); the native side hears it once.
  let reported = false;
  render(state, () => {
    if (reported) return;
    reported = true;
    commands.rendererReady().catch(() => {});
  });
}
