// The zone's two places in the window, each drawn by the lazily loaded
// desk module, with a loading stand-in meanwhile.

import { lazy, Suspense } from "react";
import type { GroupsZoneBinding } from "./useGroupsZone";

const GroupsStage = lazy(() => import("./Groups"));
const GroupsSidebar = lazy(() => import("./Groups").then((module) => ({ default: module.GroupsSidebar })));

export function GroupsZoneSide({ zone, loading }: { readonly zone: GroupsZoneBinding; readonly loading: string }) {
  const { stage } = zone;
  return (
    <Suspense
      fallback={
        <nav className="groups-sidebar">
          <p>
            <span className="groups-light" /> {loading}
          </p>
        </nav>
      }
    >
      <GroupsSidebar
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
    </Suspense>
  );
}

export function GroupsZoneStage({ zone, eyebrow, loading }: { readonly zone: GroupsZoneBinding; readonly eyebrow: string; readonly loading: string }) {
  return (
    <Suspense
      fallback={
        <section className="groups-stage" role="status">
          <span className="groups-eyebrow">{eyebrow}</span>
          <p>{loading}</p>
        </section>
      }
    >
      <GroupsStage {...zone.stage} />
    </Suspense>
  );
}
