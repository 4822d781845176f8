// A turn may write a presentation without announcing it. After the turn,
// the newest deck that this conversation's run created since the turn began
// is the one to open.

import { isPresentationDocument, readArtifactList, readRevisions, type ArtifactEntry, type RevisionEntry } from "./officeRecords";

export const TURN_WINDOW_MS = 5_000;

export interface TurnPresentation {
  readonly artifactId: string;
  readonly revisionId: string;
  readonly title: string;
}

export interface TurnClient {
  listArtifacts(): Promise<unknown>;
  listArtifactRevisions(artifactId: string): Promise<unknown>;
}

const timeOf = (value: string): number => {
  const numeric = Number(value);
  return value.trim() !== "" && Number.isFinite(numeric) ? numeric : Date.parse(value);
};
const notBefore = (value: string, earliest: number) => timeOf(value) >= earliest;

/** The deck among the candidates and their revisions that this turn produced, newest first. */
export function pickTurnPresentation(
  candidates: ReadonlyArray<{ entry: ArtifactEntry; revisions: readonly RevisionEntry[] }>,
  sessionId: string,
  startedAt: number,
): TurnPresentation | null {
  const earliest = startedAt - TURN_WINDOW_MS;
  let best: { found: TurnPresentation; createdAt: number } | null = null;
  for (const { entry, revisions } of candidates) {
    const current = revisions.find((revision) => revision.revisionId === entry.currentRevisionId);
    if (!current || current.taskRunId !== sessionId) continue;
    if (!notBefore(entry.updatedAt, earliest) || !notBefore(current.createdAt, earliest)) continue;
    const createdAt = timeOf(current.createdAt);
    if (!best || createdAt > best.createdAt) best = { found: { artifactId: entry.artifactId, revisionId: current.revisionId, title: entry.title }, createdAt };
  }
  return best?.found ?? null;
}

/** Reads the engine's decks that are new since the baseline and picks this turn's. */
export async function findTurnPresentation(client: TurnClient, sessionId: string, startedAt: number, baselineRevisionIds: ReadonlySet<string>): Promise<TurnPresentation | null> {
  const { artifacts } = readArtifactList(await client.listArtifacts());
  const fresh = artifacts.filter((entry) => isPresentationDocument(entry) && !baselineRevisionIds.has(entry.currentRevisionId));
  const candidates = await Promise.all(fresh.map(async (entry) => ({ entry, revisions: readRevisions(await client.listArtifactRevisions(entry.artifactId)) })));
  return pickTurnPresentation(candidates, sessionId, startedAt);
}
