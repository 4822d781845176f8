// What the view remembers per session while it stays mounted: the
// composer's draft, the inspector's choice and the terminal dock's mode.

import type { InspectorView } from "../../model/external/externalRules";
import type { DockMode } from "../../model/dock/surfaceTabs";

export interface SessionNotes {
  draft: string;
  view: InspectorView | null;
  // The terminal dock starts full width.
  dock: DockMode;
}

export class SessionMemory {
  private readonly notes = new Map<string, SessionNotes>();

  of(sessionId: string): SessionNotes {
    let notes = this.notes.get(sessionId);
    if (!notes) this.notes.set(sessionId, (notes = { draft: "", view: null, dock: "maximized" }));
    return notes;
  }
}
