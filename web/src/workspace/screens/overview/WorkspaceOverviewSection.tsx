import type { Translate } from "../../../i18n/translator";
import type { WorkspaceModelView } from "../../model/modelView";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { useWorkspaceActivity } from "./useWorkspaceActivity";
import { WorkspaceOverviewPanel } from "./WorkspaceOverviewPanel";

export interface WorkspaceOverviewSectionProps {
  readonly model: WorkspaceModel;
  readonly view: WorkspaceModelView;
  readonly t: Translate;
  readonly locale: string;
  readonly openAgent: (agentId: string) => void;
}

// The main screen's "workspace" section.
export function WorkspaceOverviewSection({ model, view, t, locale, openAgent }: WorkspaceOverviewSectionProps) {
  const { activity, refresh } = useWorkspaceActivity(model, view);
  const colleagues = (view.workspace?.agents ?? []).filter((agent) => agent.kind === "colleague" && agent.state !== "archived");
  if (!activity) return <p className="overview-empty">{t("common.loading")}</p>;
  return <WorkspaceOverviewPanel activity={activity} colleagues={colleagues} t={t} locale={locale} onRefresh={refresh} onOpen={openAgent} />;
}
