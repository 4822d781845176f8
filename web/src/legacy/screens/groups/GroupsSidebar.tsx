// The organizations beside the desk: each with its desk's state, the active
// one marked, and choosing one switches to it.

import type { ReactNode } from "react";
import type { DeskBoardState } from "../../model/desk/deskBoardState";
import { organizationInitials } from "../../model/desk/deskFormat";
import type { DeskDirectory } from "../../model/desk/DeskModel";
import type { GroupsCopy } from "./groupsCopy";
import { NoOrganizations } from "./NoOrganizations";

export interface GroupsSidebarProps {
  readonly brand?: ReactNode;
  readonly footer?: ReactNode;
  readonly copy: GroupsCopy;
  readonly directory: DeskDirectory;
  readonly state: DeskBoardState;
  readonly switchingProfileId: string | null;
  readonly canManage: boolean;
  onSelectOrganization(id: string): void;
  onRetryDirectory(): void;
  onManageOrganizations(): void;
  onJoinOrganization(): void;
}

export function GroupsSidebar(props: GroupsSidebarProps) {
  const { brand, footer, copy, directory, canManage } = props;
  if (directory.phase === "unsupported") {
    return (
      <nav className="groups-sidebar" data-phase="unsupported">
        {brand}
        <h2>
          {copy.sidebarTitle} <span className="groups-badge">{copy.disabled}</span>
        </h2>
        <p className="groups-light">{copy.remoteOff}</p>
        <p className="groups-hint">{copy.sidebarHint}</p>
        {footer}
      </nav>
    );
  }
  const organizations = directory.organizations?.connections ?? [];
  return (
    <nav className="groups-sidebar" data-phase={directory.phase}>
      {brand}
      <h2>
        {copy.sidebarTitle} <span className="groups-badge">{canManage ? copy.managed : copy.readOnly}</span>
      </h2>
      <div className="groups-sidebar-head">
        <span>
          {copy.organizations} {String(organizations.length).padStart(2, "0")}
        </span>
        <button type="button" className="groups-icon-button" aria-label={copy.joinOrganization} title={copy.joinOrganization} onClick={props.onJoinOrganization}>
          ＋
        </button>
      </div>
      <SidebarBody {...props} />
      <button type="button" className="ui-button" onClick={props.onManageOrganizations}>
        {copy.manageOrganizations}
      </button>
      <p className="groups-footnote">
        <span className="groups-light" /> {canManage ? copy.managed : copy.readOnly}
      </p>
      {footer}
    </nav>
  );
}

function SidebarBody({ copy, directory, state, switchingProfileId, onSelectOrganization, onRetryDirectory, onJoinOrganization }: GroupsSidebarProps) {
  if (directory.phase === "idle" || directory.phase === "loading") return <p className="groups-status">{copy.directoryLoading}</p>;
  if (directory.phase === "error") {
    return (
      <button type="button" className="ui-button" onClick={onRetryDirectory}>
        {copy.retry}
      </button>
    );
  }
  const organizations = directory.organizations?.connections ?? [];
  if (organizations.length === 0) return <NoOrganizations copy={copy} className="groups-sidebar-empty" onJoin={onJoinOrganization} />;
  return (
    <ul className="groups-organizations">
      {organizations.map((organization) => {
        const desk = directory.desk?.connections.find((entry) => entry.profileId === organization.id);
        const line = switchingProfileId === organization.id
          ? copy.switchingOrganization
          : desk?.configured
            ? desk.host || copy.deskConnected
            : desk?.needsRebind
              ? copy.deskNeedsRebind
              : copy.deskNotConnected;
        return (
          <li key={organization.id}>
            <button
              type="button"
              className="groups-organization"
              data-organization={organization.id}
              aria-current={state.selectedProfileId === organization.id ? "page" : undefined}
              disabled={switchingProfileId !== null}
              onClick={() => onSelectOrganization(organization.id)}
            >
              <span className="groups-initials" aria-hidden="true">
                {organizationInitials(organization.label)}
                {desk?.configured ? <span className="groups-online" /> : null}
              </span>
              <span className="groups-organization-text">
                <strong>{organization.label || organization.id}</strong>
                <span>{line}</span>
              </span>
              {organization.active ? <span className="groups-badge">{copy.activeOrganization}</span> : null}
            </button>
          </li>
        );
      })}
    </ul>
  );
}
