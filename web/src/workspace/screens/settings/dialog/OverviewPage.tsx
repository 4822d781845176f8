// The first page: one card per workspace page, then the pages of this computer.

import type { DesktopUpdateState } from "../../../model/DesktopUpdateController";
import type { WorkspaceView } from "../../../core/workspaceView";
import { PAGE_TABLE, type SettingsPageId } from "./pageTable";
import { useT } from "../../../../i18n/TranslationContext";

export interface OverviewPageProps {
  readonly workspace: WorkspaceView | null;
  readonly workspaceName: string;
  readonly pages: readonly SettingsPageId[];
  readonly update: DesktopUpdateState | null;
  readonly onOpen: (page: SettingsPageId) => void;
}

function activeConnections(workspace: WorkspaceView | null): number {
  const list = workspace?.connections?.connections ?? [];
  return list.filter((entry) => (entry as { status?: unknown }).status === "active").length;
}

export function OverviewPage({ workspace, workspaceName, pages, update, onOpen }: OverviewPageProps) {
  const { t, locale } = useT();
  // Chinese joins words without a space.
  const gap = locale.startsWith("zh") ? "" : " ";
  const summary = (page: SettingsPageId) => {
    if (page === "connections") {
      const n = activeConnections(workspace);
      return t(n === 1 ? "ws.settings.connectionOne" : "ws.settings.connectionCount", { n });
    }
    if (page === "runtimes") return t("ws.settings.runtimeSummary");
    return t(PAGE_TABLE[page].detail);
  };
  const updateShown = update && (update.phase === "available" || update.phase === "ready");
  const card = (page: SettingsPageId, text: string, action: string) => (
    <li key={page} className="settings-card">
      <span className="settings-card-icon" aria-hidden="true">
        {PAGE_TABLE[page].icon}
      </span>
      <span className="settings-card-name">{t(PAGE_TABLE[page].name)}</span>
      <span className="settings-card-summary">{text}</span>
      <button type="button" className="ui-button" onClick={() => onOpen(page)}>
        {action}
      </button>
    </li>
  );
  return (
    <div className="settings-overview">
      <h3>{workspaceName || t("ws.settings.workspace")}</h3>
      <ul className="settings-cards">
        {pages.filter((page) => page !== "members").map((page) => card(page, summary(page), `${t("ws.settings.manage")}${gap}${t(PAGE_TABLE[page].name)}`))}
      </ul>
      <h3>
        {t("ws.settings.device")} · {t("ws.settings.allSpaces")}
      </h3>
      <ul className="settings-cards">
        {card("appearance", t("ws.settings.themeSummary"), t("ws.settings.open"))}
        {card(
          "updates",
          updateShown ? t("ws.settings.updateAvailable", { version: update.version }) : t("ws.settings.updateSummary"),
          t("ws.settings.open"),
        )}
      </ul>
    </div>
  );
}
