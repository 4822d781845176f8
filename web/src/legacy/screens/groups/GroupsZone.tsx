// The zone's two places in the window, each drawn by the desk module that
// loads on first use (or earlier, while the page is idle), with a loading
// stand-in meanwhile.

import { deferredComponent } from "../../../ui/lazy/deferredComponent";
import type { GroupsSidebarProps } from "./GroupsSidebar";
import type { GroupsStageProps } from "./groupsProps";
import type { GroupsZoneBinding } from "./useGroupsZone";

type Loading = { readonly loading: string; readonly eyebrow: string };

const GroupsStage = deferredComponent<GroupsStageProps & Loading>(
  () => import("./Groups").then((module) => module.default),
  ({ eyebrow, loading }) => (
    <section className="groups-stage" role="status">
      <span className="groups-eyebrow">{eyebrow}</span>
      <p>{loading}</p>
    </section>
  ),
);

const GroupsSidebar = deferredComponent<GroupsSidebarProps & Loading>(
  () => import("./Groups").then((module) => module.GroupsSidebar),
  ({ loading }) => (
    <nav className="groups-sidebar">
      <p>
        <span className="groups-light" /> {loading}
      </p>
    </nav>
  ),
);

export function preloadGroups(): void {
  void GroupsStage.preload().catch(() => {});
  void GroupsSidebar.preload().catch(() => {});
}

export function GroupsZoneSide({ zone, loading }: { readonly zone: GroupsZoneBinding; readonly loading: string }) {
  const { stage } = zone;
  return (
    <GroupsSidebar
      loading={loading}
      eyebrow=""
      copy={stage.copy}
      directory={stage.directory}
      state={stage.state}
      switchingProfileId={zone.desk.switchingProfileId}
      canManage={stage.canManage}
      onSelectOrganization={stage.onSelectOrganization}
      onRetryDirectory={stage.onRetryDirectory}
      onManageOrganizations={stage.onManageOrganizations}
      onJoinOrganization={stage.onJoinOrganization}
    />
  );
}

export function GroupsZoneStage({ zone, eyebrow, loading }: { readonly zone: GroupsZoneBinding; readonly eyebrow: string; readonly loading: string }) {
  return <GroupsStage {...zone.stage} eyebrow={eyebrow} loading={loading} />;
}
