// The stage without the desk: what the entry is, and that nothing remote runs.

import type { GroupsCopy } from "./groupsCopy";

export interface GroupsPreviewProps {
  readonly copy: GroupsCopy;
  onManageModules(): void;
  onHide(): void;
}

export function GroupsPreview({ copy, onManageModules, onHide }: GroupsPreviewProps) {
  return (
    <section className="groups-stage groups-preview" data-view="preview">
      <header className="groups-header">
        <span className="groups-eyebrow">{copy.eyebrow}</span>
        <h1>{copy.title}</h1>
        <p>{copy.description}</p>
        <span className="groups-badge">{copy.disabled}</span>
      </header>
      <ol className="groups-preview-states">
        <li>
          <b>01</b> <strong>{copy.entryVisible}</strong> <span>{copy.entryVisibleHint}</span>
        </li>
        <li>
          <b>02</b> <strong>{copy.remoteOff}</strong> <span>{copy.remoteOffHint}</span>
        </li>
      </ol>
      <div className="groups-preview-lanes">
        <article>
          <b>A / PUBLIC</b>
          <strong>{copy.publicTitle}</strong>
          <p>{copy.publicHint}</p>
        </article>
        <article>
          <b>B / ORGANIZATION</b>
          <strong>{copy.organizationTitle}</strong>
          <p>{copy.organizationHint}</p>
        </article>
      </div>
      <aside className="groups-note">
        <b>LOCAL / 00</b>
        <strong>{copy.boundaryTitle}</strong>
        <p>{copy.boundaryHint}</p>
      </aside>
      <div className="groups-actions">
        <button type="button" className="ui-button" onClick={onManageModules}>
          {copy.manage}
        </button>
        <button type="button" className="ui-button" onClick={onHide}>
          {copy.hide}
        </button>
      </div>
    </section>
  );
}
