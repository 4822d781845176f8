import type { WorkspaceModelView } from "../../model/modelView";
import type { WorkspaceModel } from "../../model/WorkspaceModel";
import { useWorkspaceActivity } from "./useWorkspaceActivity";
import { WorkspaceOverviewPanel } from "./WorkspaceOverviewPanel";
import { useT } from "../../../i18n/TranslationContext";

export interface WorkspaceOverviewSectionProps {
  readonly model: WorkspaceModel;
  readonly view: WorkspaceModelView;
  readonly openAgent: (agentId: string) => void;
}

// The main screen's "workspace" section.
export function WorkspaceOverviewSection({ model, view, openAgent }: WorkspaceOverviewSectionProps) {
  const { t } = useT();
  const { activity, refresh } = useWorkspaceActivity(model, view);
  const colleagues = (view.workspace?.agents ?? []).filter((agent) => agent.kind === "colleague" && agent.state !== "archived");
  if (!activity) return <p className="overview-empty">{t("common.loading")}</p>;
  return <WorkspaceOverviewPanel activity={activity} colleagues={colleagues} onRefresh={refresh} onOpen={openAgent} />;
}
