// The dock tabs that hold a deliverable opened for a conversation, and the
// embedded browser beside a presentation's tab.
import { cleanTitle } from "../dock/dockRules";
import { artifactTabId, presentationBrowserTabId, type SurfaceKind, type SurfaceOwner, type SurfaceTab } from "../dock/surfaceTabs";
import type { ArtifactDetails } from "./officeRecords";
import type { ConversationPlace } from "./workbenchTarget";

const TAB_KINDS: ReadonlySet<string> = new Set(["presentation", "spreadsheet", "document"]);

// A conversation's tab, or with no place the office's own.
export function deliverableTab(place: ConversationPlace | null, details: ArtifactDetails): SurfaceTab {
  const { artifactId, revisionId } = details;
  const owner: SurfaceOwner = place ? { place: place.place, sessionId: place.sessionId, cwd: place.cwd, artifactId, revisionId } : { place: "office", artifactId, revisionId };
  const surfaceKind = (TAB_KINDS.has(details.kind) ? details.kind : "document") as SurfaceKind;
  return { type: "artifact", id: artifactTabId(owner, artifactId), title: details.title, surfaceKind, owner, mode: "docked" };
}

export const browserTabTitle = (title: string, browser: string): string => cleanTitle(`${title} · ${browser}`, browser);

/** The browser tab of the exact revision the artifact tab shows. */
export function presentationBrowserTab(artifactTab: SurfaceTab, details: ArtifactDetails, browser: string): SurfaceTab {
  return {
    type: "presentation-browser",
    id: presentationBrowserTabId(artifactTab.owner, details.artifactId, details.revisionId),
    title: browserTabTitle(details.title, browser),
    surfaceKind: "browser",
    owner: { ...artifactTab.owner, revisionId: details.revisionId },
    mode: "docked",
  };
}
