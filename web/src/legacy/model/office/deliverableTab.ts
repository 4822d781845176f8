// The dock tab that holds a deliverable opened for a conversation.
import { artifactTabId, type SurfaceKind, type SurfaceTab } from "../dock/surfaceTabs";
import type { ArtifactDetails } from "./officeRecords";
import type { ConversationPlace } from "./workbenchTarget";

const TAB_KINDS: ReadonlySet<string> = new Set(["presentation", "spreadsheet", "document"]);

export function deliverableTab(place: ConversationPlace, details: ArtifactDetails): SurfaceTab {
  const owner = { place: place.place, sessionId: place.sessionId, cwd: place.cwd, artifactId: details.artifactId, revisionId: details.revisionId };
  const surfaceKind = (TAB_KINDS.has(details.kind) ? details.kind : "document") as SurfaceKind;
  return { type: "artifact", id: artifactTabId(owner, details.artifactId), title: details.title, surfaceKind, owner, mode: "docked" };
}
