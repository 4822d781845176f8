import type { GroupsCopy } from "./groupsCopy";

/** No organization is enrolled yet: what to do about it. */
export function NoOrganizations({ copy, code, className, onJoin }: { readonly copy: GroupsCopy; readonly code?: string; readonly className: string; onJoin(): void }) {
  return (
    <div className={className}>
      {code ? <b>{code}</b> : null}
      <strong>{copy.noOrganizations}</strong>
      <p>{copy.noOrganizationsHint}</p>
      <button type="button" className="ui-button" onClick={onJoin}>
        {copy.joinOrganization}
      </button>
    </div>
  );
}
