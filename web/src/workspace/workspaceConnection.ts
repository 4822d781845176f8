// The Workspace interface's connection for one mode. The entry switch starts
// it as soon as the mode is known, so the engine's attach (or start) runs
// while the screens are still loading; the root then follows the controller
// it is handed instead of making its own.

import { connectionRequest } from "./connectionRequest";
import { WorkspaceConnectionController } from "./model/connection/WorkspaceConnectionController";
import type { WorkspaceMode } from "./screens/boot/WorkspaceBootView";

export function createWorkspaceConnection(mode: WorkspaceMode): WorkspaceConnectionController {
  return new WorkspaceConnectionController(connectionRequest(mode));
}

/**
 * Starts the first attempt. `sent` is that attempt's native request when the
 * caller has already sent it; every later attempt sends its own.
 */
export function startWorkspaceConnection(mode: WorkspaceMode, sent?: Promise<unknown>): WorkspaceConnectionController {
  const request = connectionRequest(mode);
  let first = sent;
  const controller = new WorkspaceConnectionController(() => {
    const answer = first ?? request();
    first = undefined;
    return answer;
  });
  void controller.start();
  return controller;
}
