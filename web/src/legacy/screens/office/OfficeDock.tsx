// The office zone's own dock: its deliverable tabs fill the stage; with the
// dock hidden or empty the office home shows, with the tab count and a way
// back to the dock.

import type { ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { DockModel } from "../../model/dock/DockModel";
import { tabFor, tabsOf, type SurfaceOwner } from "../../model/dock/surfaceTabs";
import { useStore } from "../conversation/useStore";
import { dockFacts, kindLabel } from "../dock/dockFacts";
import { DockContent } from "../dock/DockContent";
import { ExtensionDock } from "../dock/ExtensionDock";
import { useDockTexts, useToolTitles } from "../dock/useDockTexts";
import "../dock/dock.css";

export const OFFICE_OWNER: SurfaceOwner = { place: "office" };

export interface OfficeDockProps {
  readonly dock: DockModel;
  readonly locale: "en" | "zh";
  // The office home, told how many tabs wait and how to show them.
  readonly home: (tabCount: number, dockVisible: boolean, onToggle: () => void) => ReactNode;
}

export function OfficeDock({ dock, locale, home }: OfficeDockProps) {
  const { t } = useT();
  const texts = useDockTexts(locale);
  const titles = useToolTitles(locale);
  const state = useStore(dock);
  const tabs = tabsOf(state.surfaces, OFFICE_OWNER);
  const hidden = state.hidden.has("office");
  const shown = hidden ? null : tabFor(state.surfaces, OFFICE_OWNER);
  if (!shown) return <>{home(tabs.length, false, () => dock.setDockVisible(OFFICE_OWNER, true))}</>;
  return (
    <ExtensionDock
      kind={shown.surfaceKind}
      kindLabel={kindLabel(shown.surfaceKind, t, texts)}
      title={shown.title}
      {...dockFacts(shown, t, texts)}
      mode="docked"
      placement="full"
      loading={false}
      tabs={tabs.map((entry) => ({ id: entry.id, title: entry.title, kind: entry.surfaceKind, dirty: entry.dirty }))}
      activeTabId={shown.id}
      collapsed={false}
      addItems={[]}
      copy={{
        extensionScreen: t("extensionScreen"),
        extensionResize: t("extensionResize"),
        extensionMaximize: t("extensionMaximize"),
        extensionRestore: t("extensionRestore"),
        openInWindow: t("openInWindow"),
        extensionHide: t("extensionHide"),
        extensionTabClose: t("extensionTabClose"),
        extensionAdd: t("extensionAdd"),
        unsavedChanges: texts.unsavedChanges,
      }}
      onTabSelect={(id) => dock.selectTab(id)}
      onTabClose={(id) => dock.closeTab(id)}
      onAddItem={() => undefined}
      onModeChange={() => undefined}
      onClose={() => dock.setDockVisible(OFFICE_OWNER, false)}
    >
      <DockContent dock={dock} tab={shown} items={[]} taskState={null} locale={locale} browserTitle={titles.browser} />
    </ExtensionDock>
  );
}
