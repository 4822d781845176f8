import { describe, expect, it } from "vitest";
import { PRESENTATION_MEDIA_TYPE } from "./officeRecords";
import { findTurnPresentation, type TurnClient } from "./turnPresentation";

const STARTED = Date.parse("2026-03-01T10:00:00Z");
const at = (offsetMs: number) => new Date(STARTED + offsetMs).toISOString();

interface Deck {
  id: string;
  revision: string;
  updated: number;
  created: number;
  run: string;
  kind?: string;
  extension?: string;
}

function engine(decks: Deck[]): TurnClient {
  return {
    listArtifacts: async () => ({
      artifacts: decks.map((deck) => ({ artifactId: deck.id, title: `T-${deck.id}`, kind: deck.kind ?? "presentation", extension: deck.extension ?? ".kpres", mediaType: PRESENTATION_MEDIA_TYPE, updatedAt: at(deck.updated), currentRevisionId: deck.revision })),
    }),
    listArtifactRevisions: async (id) => {
      const deck = decks.find((entry) => entry.id === id)!;
      return { revisions: [{ revisionId: deck.revision, taskRunId: deck.run, createdAt: at(deck.created) }] };
    },
  };
}

const deck = (change: Partial<Deck>): Deck => ({ id: "a", revision: "r-a", updated: 1000, created: 1000, run: "s1", ...change });

describe("the presentation a turn created", () => {
  it.each<[string, Deck[], string[], string | null]>([
    ["a deck this run wrote after the start", [deck({})], [], "a"],
    ["within five seconds before the start", [deck({ updated: -5000, created: -5000 })], [], "a"],
    ["revision made too early", [deck({ created: -5001 })], [], null],
    ["artifact updated too early", [deck({ updated: -5001 })], [], null],
    ["another conversation's run", [deck({ run: "s2" })], [], null],
    ["a revision that was there before the turn", [deck({})], ["r-a"], null],
    ["not a presentation document", [deck({ extension: ".pptx" })], [], null],
    ["the newest of two wins", [deck({}), deck({ id: "b", revision: "r-b", created: 3000 }), deck({ id: "c", revision: "r-c", created: 2000 })], [], "b"],
  ])("%s", async (_, decks, baseline, expected) => {
    const found = await findTurnPresentation(engine(decks), "s1", STARTED, new Set(baseline));
    expect(found?.artifactId ?? null).toBe(expected);
    if (found) expect(found).toEqual({ artifactId: expected, revisionId: `r-${expected}`, title: `T-${expected}` });
  });
});
