// The exact preview of a presentation revision: the details and the HTML
// must speak of the same revision, and a deck that moved on meanwhile is
// read again at its latest revision, at most twice.

import { EngineRequestError } from "../../engine/errors";
import { readDetails, type ArtifactDetails } from "./officeRecords";

export const REVISION_CHANGED = -32005;
const RETRIES = 2;

export interface PreviewClient {
  getPresentation(artifactId: string, revisionId?: string): Promise<unknown>;
  getPresentationPreview(artifactId: string, revisionId: string): Promise<unknown>;
}

export interface VerifiedPreview {
  readonly details: ArtifactDetails;
  readonly preview: { readonly revisionId: string; readonly html: string };
  readonly requestedRevisionId: string | undefined;
  readonly recoveredLatest: boolean;
}

const isRevisionChange = (error: unknown) => error instanceof EngineRequestError && error.code === REVISION_CHANGED;

async function loadOnce(client: PreviewClient, artifactId: string, revisionId: string | undefined) {
  const details = readDetails(await client.getPresentation(artifactId, revisionId));
  const answer = (await client.getPresentationPreview(artifactId, details.revisionId)) as { revisionId?: unknown; html?: unknown };
  if (answer?.revisionId !== details.revisionId) throw new EngineRequestError("presentation preview revision mismatch", REVISION_CHANGED);
  return { details, preview: { revisionId: details.revisionId, html: typeof answer.html === "string" ? answer.html : "" } };
}

export async function loadPresentationPreview(client: PreviewClient, artifactId: string, revisionId?: string): Promise<VerifiedPreview> {
  let asked = revisionId;
  for (let attempt = 0; ; attempt += 1) {
    try {
      const loaded = await loadOnce(client, artifactId, asked);
      const recoveredLatest = attempt > 0 || (revisionId !== undefined && loaded.details.revisionId !== revisionId);
      return { ...loaded, requestedRevisionId: revisionId, recoveredLatest };
    } catch (error) {
      if (!isRevisionChange(error) || attempt >= RETRIES) throw error;
      asked = undefined;
    }
  }
}

/** The dictionary key a failed presentation action shows. */
export const presentationErrorKey = (error: unknown, fallback = "presentationOpenFailed"): string =>
  isRevisionChange(error) ? "presentationRevisionChanged" : fallback;
