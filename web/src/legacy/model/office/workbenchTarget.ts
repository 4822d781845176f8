// Where a deliverable opens beside a conversation: only conversations of the
// personal Space may hold local deliverables, so company data stays apart.

import type { WorkbenchPlace } from "../window/zones";

export interface ConversationPlace {
  readonly place: WorkbenchPlace;
  readonly sessionId: string;
  readonly cwd: string;
}

export interface TargetInputs {
  readonly personal: boolean;
  // The selected conversation, with whether it is of the personal Space and shown in its zone.
  readonly selected: (ConversationPlace & { readonly personalSpace: boolean; readonly shown: boolean }) | null;
}

export type TargetDecision = { readonly use: ConversationPlace } | { readonly refuse: "inboxDeliverablesPersonalError" } | { readonly openAssistant: true };

export function workbenchTargetDecision({ personal, selected }: TargetInputs): TargetDecision {
  if (!personal) return { refuse: "inboxDeliverablesPersonalError" };
  if (selected && selected.personalSpace && selected.shown) return { use: { place: selected.place, sessionId: selected.sessionId, cwd: selected.cwd } };
  return { openAssistant: true };
}
