// The Workspace interface's connection for one mode. The entry switch starts
// it as soon as the mode is known, so the engine's attach (or start) runs
// while the screens are still loading; the root then follows the controller
// it is handed instead of making its own.

import { currentLanguage } from "../i18n/languages";
import { workspaceConnection, workspaceDevConnection } from "../native/engineCommands";
import { WorkspaceConnectionController } from "./model/connection/WorkspaceConnectionController";
import type { WorkspaceMode } from "./screens/boot/WorkspaceBootView";

// The language is read again for every attempt.
function connectFor(mode: WorkspaceMode): () => Promise<unknown> {
  return mode === "lab" ? () => workspaceDevConnection() : () => workspaceConnection(currentLanguage());
}

export function createWorkspaceConnection(mode: WorkspaceMode): WorkspaceConnectionController {
  return new WorkspaceConnectionController(connectFor(mode));
}

export function startWorkspaceConnection(mode: WorkspaceMode): WorkspaceConnectionController {
  const controller = createWorkspaceConnection(mode);
  void controller.start();
  return controller;
}
