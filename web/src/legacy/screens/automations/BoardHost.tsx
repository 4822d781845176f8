// Where the board shows: the automation zone's sidebar and page, and the
// settings page with the compact views above it. Outside the personal Space
// and on an engine too old for it, one line stands in for the board.

import { Suspense, lazy, type ReactNode } from "react";
import { useT } from "../../../i18n/TranslationContext";
import type { AutomationBoard } from "../../model/automations/AutomationBoard";
import { ENGLISH_AUTOMATION_COPY } from "../../model/automations/automationCopy";
import { readAutomationView, type AutomationRun } from "../../model/automations/automationRecords";
import type { LegacyWindowModel, WindowState } from "../../model/window/LegacyWindowModel";
import { localTexts } from "../../model/window/localTexts";
import { AUTOMATION_HOST_TEXTS } from "./automationTexts";
import { RunReplay } from "./RunReplay";
import { useBoardState } from "./useAutomationBoard";
import "./automations.css";

const Sidebar = lazy(() => import("./Automations").then((module) => ({ default: module.AutomationSidebar })));
const Page = lazy(() => import("./Automations").then((module) => ({ default: module.AutomationsPage })));

export interface BoardHostProps {
  readonly board: AutomationBoard;
  readonly model: LegacyWindowModel;
  readonly state: WindowState;
}

function Loading() {
  const { t } = useT();
  return (
    <p className="legacy-zone-loading" role="status">
      {t("loading")}
    </p>
  );
}

// The line that replaces the board, or null when the board shows.
function useStandIn({ board, model, state }: BoardHostProps): ReactNode {
  const { t } = useT();
  const { data } = useBoardState(board);
  if (model.activeSpaceId() !== "personal") return <p className="automation-standin">{localTexts(AUTOMATION_HOST_TEXTS, state.locale).companySpace}</p>;
  if (data === "old-server") return <p className="automation-standin">{t("autoNeedsUpdate")}</p>;
  return null;
}

function useBoardProps({ board, state }: BoardHostProps) {
  const { data } = useBoardState(board);
  const records = data === null || data === "old-server" ? null : data;
  return {
    copy: state.locale === "en" ? ENGLISH_AUTOMATION_COPY : undefined,
    locale: state.locale === "en" ? "en" : "zh-CN",
    jobs: records?.jobs ?? null,
    sessions: records?.sessions ?? null,
    scheduler: records?.scheduler,
    view: readAutomationView(state.settings.automationView),
  };
}

export function AutomationZoneSidebar(props: BoardHostProps) {
  const shared = useBoardProps(props);
  const standIn = useStandIn(props);
  if (standIn) return <span className="legacy-side-fill" />;
  return (
    <Suspense fallback={<Loading />}>
      <Sidebar {...shared} onViewChange={(view) => props.board.changeView(view)} />
    </Suspense>
  );
}

export function AutomationZonePage(props: BoardHostProps) {
  const { board, model, state } = props;
  const shared = useBoardProps(props);
  const { replay } = useBoardState(board);
  const standIn = useStandIn(props);
  if (standIn) return standIn;
  if (replay) return <RunReplay replay={replay} displayMode={state.executionView} onBack={() => board.closeReplay()} onFork={() => void board.forkReplay()} />;
  return (
    <Suspense fallback={<Loading />}>
      <Page {...shared} openReplay={(run: AutomationRun) => board.openReplay(run.id)} onManage={() => model.openAutomations(state.settings.automationView)} />
    </Suspense>
  );
}

export function AutomationSettingsPage(props: BoardHostProps) {
  const { board, model } = props;
  const shared = useBoardProps(props);
  const standIn = useStandIn(props);
  if (standIn) return standIn;
  // A run opens where replays show: the automation zone.
  const openReplay = (run: AutomationRun) => {
    model.setZone("auto");
    return board.openReplay(run.id);
  };
  return (
    <div className="automation-settings">
      <Suspense fallback={<Loading />}>
        <Sidebar {...shared} compact onViewChange={(view) => board.changeView(view)} />
        <Page {...shared} openReplay={openReplay} />
      </Suspense>
    </div>
  );
}
