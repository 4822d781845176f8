// What the view remembers per session while it stays mounted: the
// composer's draft and the inspector's choice.

import type { InspectorView } from "../../model/external/externalRules";

export interface SessionNotes {
  draft: string;
  view: InspectorView | null;
}

export class SessionMemory {
  private readonly notes = new Map<string, SessionNotes>();

  of(sessionId: string): SessionNotes {
    let notes = this.notes.get(sessionId);
    if (!notes) this.notes.set(sessionId, (notes = { draft: "", view: null }));
    return notes;
  }
}
