// Watches each conversation's turns for a presentation it wrote without
// offering it: at the turn's start it notes the time and the revisions
// already there, a surface offered during the turn settles the matter, and
// at the end the engine is asked for a deck this turn made.

import type { EngineEvent } from "../../engine/events";
import { findTurnPresentation, type TurnClient, type TurnPresentation } from "./turnPresentation";

interface OpenTurn {
  readonly startedAt: number;
  readonly baseline: ReadonlySet<string>;
  offered: boolean;
}

export interface TurnWatchHost {
  client(): TurnClient | null;
  // The current revisions of the deliverables known now.
  knownRevisions(): ReadonlySet<string>;
  now(): number;
  found(sessionId: string, presentation: TurnPresentation): void;
}

export class TurnWatch {
  private readonly turns = new Map<string, OpenTurn>();

  constructor(private readonly host: TurnWatchHost) {}

  /** Takes every engine event; answers the detection it started at a turn's end, if any. */
  observe(event: EngineEvent): Promise<void> | null {
    const sessionId = typeof event.sessionId === "string" ? event.sessionId : "";
    if (!sessionId) return null;
    if (event.method === "event.turn_start") {
      this.turns.set(sessionId, { startedAt: this.host.now(), baseline: this.host.knownRevisions(), offered: false });
    } else if (event.method === "event.surface") {
      const turn = this.turns.get(sessionId);
      if (turn) turn.offered = true;
    } else if (event.method === "event.turn_end") {
      const turn = this.turns.get(sessionId);
      this.turns.delete(sessionId);
      const client = this.host.client();
      if (!turn || turn.offered || !client) return null;
      return findTurnPresentation(client, sessionId, turn.startedAt, turn.baseline).then(
        (found) => {
          if (found) this.host.found(sessionId, found);
        },
        () => undefined,
      );
    }
    return null;
  }

  reset(): void {
    this.turns.clear();
  }
}
