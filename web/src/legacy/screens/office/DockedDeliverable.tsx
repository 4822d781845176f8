// A deliverable in a dock (a conversation's or the office's): the tab names the object, the
// window's office loads it and its workbench (or, for a browser tab, the
// embedded browser of that exact revision) shows here.

import { lazy, useContext, useEffect } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { presentationBrowserTab } from "../../model/office/deliverableTab";
import type { OfficeModel } from "../../model/office/OfficeModel";
import { useDockModel } from "../dock/DockContext";
import type { DockViewProps } from "../dock/dockViewSlots";
import { OfficeContext } from "./officeContext";
import { Loaded, OfficeWorkView } from "./OfficeWorkView";
import { useOfficeState } from "./useOfficeModel";
import "./office.css";

const EmbeddedBrowserSurface = lazy(() => import("./EmbeddedBrowserSurface"));

export function DockedDeliverable({ item, locale }: DockViewProps) {
  const office = useContext(OfficeContext);
  const sessionId = item.owner.sessionId;
  const artifactId = item.owner.artifactId;
  const placed = item.owner.place === "office" || ((item.owner.place === "chat" || item.owner.place === "projects") && sessionId);
  if (!office || !artifactId || !placed) {
    return <div className="dock-placeholder" data-artifact={artifactId} />;
  }
  return <Deliverable office={office} item={item} locale={locale} sessionId={sessionId} artifactId={artifactId} />;
}

interface DeliverableProps extends DockViewProps {
  readonly office: OfficeModel;
  readonly sessionId: string | undefined;
  readonly artifactId: string;
}

function Deliverable({ office, item, locale, sessionId, artifactId }: DeliverableProps) {
  const dock = useDockModel();
  const { t } = useT();
  const { work, workStatus } = useOfficeState(office);
  const revisionId = item.owner.revisionId;
  const samePlace = item.owner.place === "office" ? work?.place === null : work?.place?.sessionId === sessionId;
  const here = work !== null && samePlace && work.details.artifactId === artifactId && (!revisionId || work.details.revisionId === revisionId);
  useEffect(() => {
    // The office holds one open object; a tab shown again loads its own revision.
    if (!here) void office.loadTabObject(item);
  }, [office, item, here]);
  if (!here || !work) return <div className="dock-placeholder" data-artifact={artifactId} aria-busy="true" />;
  if (item.type === "presentation-browser") {
    if (!work.presentation || work.previewHtml === null) return <div className="dock-placeholder" data-artifact={artifactId} />;
    return (
      <Loaded>
        <EmbeddedBrowserSurface title={item.title} artifactId={artifactId} revisionId={work.details.revisionId} html={work.previewHtml} locale={locale} />
      </Loaded>
    );
  }
  const markDirty = (dirty: boolean) => {
    office.setDirty(dirty);
    dock?.setTabDirty(item.id, dirty);
  };
  const openBrowser = () => dock?.openAndActivate(presentationBrowserTab(item, work.details, t("extensionBrowser")));
  return <OfficeWorkView office={office} work={work} workStatus={workStatus} locale={locale} embedded onDirtyChange={markDirty} onOpenBrowser={dock ? openBrowser : undefined} />;
}
