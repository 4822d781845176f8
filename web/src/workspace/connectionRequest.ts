// The native request behind each connection attempt of one interface mode.
// Small on purpose: the entry switch sends the first request as soon as the
// mode is known, before the rest of the Workspace interface has loaded.

import { currentLanguage } from "../i18n/languages";
import { workspaceConnection, workspaceDevConnection } from "../native/engineCommands";
import type { WorkspaceMode } from "./screens/boot/WorkspaceBootView";

// The language is read again for every attempt.
export function connectionRequest(mode: WorkspaceMode): () => Promise<unknown> {
  return mode === "lab" ? () => workspaceDevConnection() : () => workspaceConnection(currentLanguage());
}
