// Loads the interface the desktop chose. For the Workspace interface the
// engine's native request goes out at once, and the connection continues as
// soon as its module has run, alongside the screens' module: the engine's
// attach or start and the socket's handshake overlap the screens' load.

import type { ComponentType, ReactElement } from "react";
import type { WorkspaceEntryMode } from "../native/engineCommands";
import { connectionRequest } from "../workspace/connectionRequest";
import type { WorkspaceRootProps } from "../workspace/WorkspaceRoot";
import type { WorkspaceConnectionController } from "../workspace/model/connection/WorkspaceConnectionController";

export interface OpenedInterface {
  readonly element: ReactElement;
  // Stops what the interface started, when it will never be shown.
  readonly discard: () => void;
}

type WorkspaceMode = Exclude<WorkspaceEntryMode, "legacy">;

export interface InterfaceModules {
  readonly workspaceConnection: () => Promise<{ startWorkspaceConnection(mode: WorkspaceMode, sent: Promise<unknown>): WorkspaceConnectionController }>;
  readonly workspaceRoot: () => Promise<{ default: ComponentType<WorkspaceRootProps> }>;
  readonly legacyEntry: () => Promise<{ default: ComponentType }>;
}

const MODULES: InterfaceModules = {
  workspaceConnection: () => import("../workspace/workspaceConnection"),
  workspaceRoot: () => import("../workspace/WorkspaceLocalDev"),
  legacyEntry: () => import("../legacy/LegacyDesktopEntry"),
};

// `wanted` answers false once nobody will show the interface: no engine
// connection starts after that, and the answer is then null.
async function openWorkspace(mode: WorkspaceMode, wanted: () => boolean, modules: InterfaceModules): Promise<OpenedInterface | null> {
  const sent = connectionRequest(mode)();
  // The controller takes the answer over; until then a refusal is no page error.
  sent.catch(() => {});
  const connection = modules.workspaceConnection().then((module) => (wanted() ? module.startWorkspaceConnection(mode, sent) : null));
  const root = modules.workspaceRoot();
  try {
    const [controller, { default: WorkspaceRoot }] = await Promise.all([connection, root]);
    if (!controller) return null;
    return { element: <WorkspaceRoot mode={mode} connection={controller} />, discard: () => controller.stop() };
  } catch (error) {
    // The screens never come; the connection started for them must not stay open.
    connection.then((controller) => controller?.stop(), () => {});
    throw error;
  }
}

async function openLegacy(modules: InterfaceModules): Promise<OpenedInterface> {
  const { default: LegacyDesktopEntry } = await modules.legacyEntry();
  return { element: <LegacyDesktopEntry />, discard: () => {} };
}

export function openInterface(
  mode: WorkspaceEntryMode,
  wanted: () => boolean,
  modules: InterfaceModules = MODULES,
): Promise<OpenedInterface | null> {
  return mode === "legacy" ? openLegacy(modules) : openWorkspace(mode, wanted, modules);
}
