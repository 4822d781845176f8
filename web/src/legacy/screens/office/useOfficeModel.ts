// The office bound to the window and one engine client; the list is read
// again on entering the office, and a change of Space closes the open object.
// A deck a turn wrote without offering it opens in that conversation's dock.

import { useEffect, useState, useSyncExternalStore } from "react";
import type { EngineClient } from "../../engine";
import type { DockModel } from "../../model/dock/DockModel";
import { dockEvents } from "../../model/dock/dockEvents";
import type { ConversationModels } from "../../model/conversations/conversationWiring";
import type { OfficeModel, OfficeState } from "../../model/office/OfficeModel";
import { deliverableTab } from "../../model/office/deliverableTab";
import { createOfficeModel } from "../../model/office/officeWiring";
import { TurnWatch } from "../../model/office/turnWatch";
import type { LegacyWindowModel } from "../../model/window/LegacyWindowModel";

export function useOfficeModel(
  window: LegacyWindowModel,
  client: EngineClient,
  models: ConversationModels,
  t: (key: string) => string,
  home: string,
  dock: DockModel | null = null,
): OfficeModel {
  const [office] = useState(() => createOfficeModel(window, models, t, home, dock));

  // Leaving unsaved slides asks first: in the office, or in the dock of the conversation shown.
  useEffect(() => {
    window.setLeaveGuard(() => {
      const { zone, activeSessionId } = window.getSnapshot();
      if (zone === "office") return office.confirmLeave();
      const work = office.getSnapshot().work;
      if (!dock || !work?.place || work.place.place !== zone || work.place.sessionId !== activeSessionId) return true;
      const tab = deliverableTab(work.place, work.details);
      if (dock.currentTab(tab.owner)?.id !== tab.id) return true;
      if (!office.confirmLeave()) return false;
      dock.setTabDirty(tab.id, false);
      return true;
    });
    return () => window.setLeaveGuard(null);
  }, [office, window, dock]);

  useEffect(() => {
    office.attach(client);
    return () => office.detach();
  }, [office, client]);

  useEffect(() => {
    let last = window.getSnapshot();
    return window.subscribe(() => {
      const next = window.getSnapshot();
      const previous = last;
      last = next;
      if (next.zone === "office" && previous.zone !== "office") void office.reloadList();
      if (next.spaceDirectory?.activeId !== previous.spaceDirectory?.activeId) office.clearWorkObject();
    });
  }, [office, window]);

  useEffect(() => {
    if (!dock) return;
    const surfaces = dockEvents(dock);
    const watch = new TurnWatch({
      client: () => client,
      knownRevisions: () => {
        const { artifacts } = office.getSnapshot();
        return new Set(artifacts && artifacts !== "old-server" ? artifacts.artifacts.map((entry) => entry.currentRevisionId) : []);
      },
      now: () => Date.now(),
      found: (sessionId, deck) =>
        surfaces.surface(sessionId, { kind: "presentation", title: deck.title, resource: { type: "artifact", artifactId: deck.artifactId, revisionId: deck.revisionId } }),
    });
    return client.onServerEvent((event) => void watch.observe(event));
  }, [office, client, dock]);

  return office;
}

export function useOfficeState(office: OfficeModel): OfficeState {
  return useSyncExternalStore(office.subscribe, office.getSnapshot);
}
