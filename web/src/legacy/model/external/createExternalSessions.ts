// The coding-sessions model wired to the window: the personal Space check,
// the confirmation, the folder dialog and one retry store per page.

import { openDialog } from "../../../native/plugins";
import { ExternalCommandRetryStore } from "../../engine/externalCommandRetryStore";
import type { LegacyWindowModel } from "../window/LegacyWindowModel";
import { ExternalSessionsModel } from "./ExternalSessionsModel";

let sharedRetries: ExternalCommandRetryStore | null = null;
// Every connection of the page reuses the same kept command ids.
const retries = () => (sharedRetries ??= new ExternalCommandRetryStore());

export function externalShown(state: ReturnType<LegacyWindowModel["getSnapshot"]>): boolean {
  return state.inbox === "external" && state.zone === "chat";
}

export function createExternalSessions(window: LegacyWindowModel, text: (key: string) => string): ExternalSessionsModel {
  return new ExternalSessionsModel({
    active: () => externalShown(window.getSnapshot()),
    personal: () => window.activeSpaceId() === "personal",
    text,
    confirm: (question) => globalThis.confirm(question),
    retries: retries(),
    pickWorkspace: async (title) => {
      const picked = await openDialog({ directory: true, title });
      return (Array.isArray(picked) ? picked[0] : picked) ?? null;
    },
  });
}
