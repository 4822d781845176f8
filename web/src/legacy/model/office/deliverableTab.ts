// The dock tabs that hold a deliverable opened for a conversation, and the
// embedded browser beside a presentation's tab.
import { cleanTitle } from "../dock/dockRules";
import { artifactTabId, type SurfaceKind, type SurfaceTab } from "../dock/surfaceTabs";
import type { ArtifactDetails } from "./officeRecords";
import type { ConversationPlace } from "./workbenchTarget";

const TAB_KINDS: ReadonlySet<string> = new Set(["presentation", "spreadsheet", "document"]);

export function deliverableTab(place: ConversationPlace, details: ArtifactDetails): SurfaceTab {
  const owner = { place: place.place, sessionId: place.sessionId, cwd: place.cwd, artifactId: details.artifactId, revisionId: details.revisionId };
  const surfaceKind = (TAB_KINDS.has(details.kind) ? details.kind : "document") as SurfaceKind;
  return { type: "artifact", id: artifactTabId(owner, details.artifactId), title: details.title, surfaceKind, owner, mode: "docked" };
}

export const browserTabTitle = (title: string, browser: string): string => cleanTitle(`${title} · ${browser}`, browser);

/** The browser tab of the exact revision the artifact tab shows. */
export function presentationBrowserTab(artifactTab: SurfaceTab, details: ArtifactDetails, browser: string): SurfaceTab {
  return {
    type: "presentation-browser",
    id: `${artifactTab.id}:browser:${details.revisionId}`,
    title: browserTabTitle(details.title, browser),
    surfaceKind: "browser",
    owner: { ...artifactTab.owner, revisionId: details.revisionId },
    mode: "docked",
  };
}
