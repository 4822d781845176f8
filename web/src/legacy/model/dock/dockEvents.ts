// What a turn's diff and announced surfaces put into the dock of their conversation.
import { isObject, type JsonObject } from "../../../lib/json";
import { ownerOf, type DockModel } from "./DockModel";
import { cleanTitle, hasUnsavedChanges } from "./dockRules";
import { isObjectId } from "./workObjectHeader";
import { artifactTabId, reviewTabId, type SurfaceKind, type SurfaceOwner, type SurfaceTab } from "./surfaceTabs";

const REVIEW_UNITS = 300_000;
const ARTIFACT_KINDS: ReadonlySet<string> = new Set(["presentation", "spreadsheet", "document"]);

export interface DockEvents {
  diff(sessionId: string, text: string): void;
  surface(sessionId: string, event: JsonObject): void;
}

interface Placement {
  readonly owner: SurfaceOwner;
  readonly visible: boolean;
  readonly hidden: boolean;
  readonly activate: boolean;
}

function placementOf(dock: DockModel, sessionId: string): Placement | null {
  const conversation = dock.host.conversation(sessionId);
  if (!conversation) return null;
  const owner = ownerOf(conversation);
  const visible = dock.host.selected()?.sessionId === sessionId;
  const hidden = dock.isHidden(owner);
  const activate = visible && !hidden && !hasUnsavedChanges(dock.currentTab(owner));
  return { owner, visible, hidden, activate };
}

export function dockEvents(dock: DockModel): DockEvents {
  const { host } = dock;
  const notice = (sessionId: string, text: string) => host.notice(sessionId, text);

  const diff = (sessionId: string, text: string) => {
    const place = placementOf(dock, sessionId);
    if (!place) return;
    const visible = place.visible && !hasUnsavedChanges(dock.currentTab(place.owner));
    const tab: SurfaceTab = {
      type: "review",
      id: reviewTabId(sessionId),
      title: dock.texts().reviewTitle,
      surfaceKind: "review",
      owner: place.owner,
      mode: "docked",
      diff: text.slice(-REVIEW_UNITS),
    };
    dock.openTab(tab, visible);
  };

  const browser = (sessionId: string, place: Placement, event: JsonObject, url: unknown) => {
    const texts = dock.texts();
    const tab = typeof url === "string" ? dock.webPreviewTab(place.owner, url, cleanTitle(event.title, "Browser")) : null;
    if (!tab) return notice(sessionId, texts.unsafePreview);
    dock.openTab(tab, place.activate);
    if (place.activate) dock.setPanelLoading(true);
    else if (place.visible) notice(sessionId, place.hidden ? texts.previewCollapsed : texts.previewBackground);
    else host.markUnseen(sessionId);
  };

  const artifact = (sessionId: string, place: Placement, kind: string, event: JsonObject, resource: JsonObject) => {
    const { artifactId, revisionId } = resource;
    if (!ARTIFACT_KINDS.has(kind) || !isObjectId(artifactId) || !isObjectId(revisionId)) return;
    const texts = dock.texts();
    const owner = { ...place.owner, artifactId, revisionId };
    const id = artifactTabId(owner, artifactId);
    const current = dock.currentTab(place.owner);
    if (current?.id === id && hasUnsavedChanges(current)) return notice(sessionId, texts.artifactKeptDraft);
    const tab: SurfaceTab = { type: "artifact", id, title: cleanTitle(event.title, texts.artifactTitle), surfaceKind: kind as SurfaceKind, owner, mode: "docked" };
    dock.openTab(tab, place.activate);
    if (place.activate) return;
    if (place.visible) notice(sessionId, place.hidden ? texts.artifactCollapsed : texts.artifactBackground);
    else host.markUnseen(sessionId);
  };

  const surface = (sessionId: string, event: JsonObject) => {
    const place = placementOf(dock, sessionId);
    const resource = isObject(event.resource) ? event.resource : null;
    if (!place || !resource) return;
    const kind = typeof event.kind === "string" ? event.kind : typeof resource.kind === "string" ? resource.kind : "";
    if (resource.type === "url") {
      if (kind === "browser") browser(sessionId, place, event, resource.url);
      return;
    }
    if (resource.type === "artifact" && host.isPersonal(sessionId)) artifact(sessionId, place, kind, event, resource);
  };

  return { diff, surface };
}
