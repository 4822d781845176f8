// The "Runtime" pill beside the composer and its menu: permission mode,
// thinking level, the models to switch to and the saved connections to copy
// the conversation onto.

import type { OrganizationRoute, ProviderConnection } from "../../model/composer/routeLabels";
import type { RuntimeMenuView } from "../../model/composer/runtimeMenu";
import "./composer.css";

export interface RuntimeMenuProps {
  readonly view: RuntimeMenuView;
  readonly open: boolean;
  readonly search: string;
  readonly onOpenChange: (open: boolean) => void;
  readonly onSearch: (text: string) => void;
  readonly onPermission: (approval: string) => void;
  readonly onThinking: (effort: string) => void;
  readonly onModel: (model: string) => void;
  readonly onCopyPersonal: (connection: ProviderConnection) => void;
  readonly onCopyOrganization: (connection: OrganizationRoute, model: string) => void;
  readonly onManage: () => void;
}

export function RuntimeMenu(props: RuntimeMenuProps) {
  const { view, open, search, onOpenChange } = props;
  return (
    <div className="runtime-menu">
      <button type="button" className="runtime-pill" aria-label={view.pill.ariaLabel} title={view.pill.title} aria-expanded={open} onClick={() => onOpenChange(!open)}>
        {view.pill.label}
        {view.pill.marks.map((mark) => (
          <span key={mark} className="runtime-mark">
            {mark}
          </span>
        ))}
      </button>
      {view.hint ? <small className="runtime-hint">{view.hint}</small> : null}
      {open ? (
        <div
          className="runtime-popover"
          role="dialog"
          aria-label={view.head}
          onKeyDown={(event) => {
            if (event.key === "Escape") onOpenChange(false);
          }}
        >
          <RuntimeMenuBody {...props} />
          <input className="runtime-search" type="search" placeholder={view.searchPlaceholder} aria-label={view.searchPlaceholder} value={search} onChange={(event) => props.onSearch(event.target.value)} />
          <RuntimeMenuChoices {...props} />
          <button type="button" className="ui-button runtime-manage" onClick={props.onManage}>
            {view.manage}
          </button>
        </div>
      ) : null}
    </div>
  );
}

function RuntimeMenuBody({ view, onPermission, onThinking }: RuntimeMenuProps) {
  return (
    <>
      <strong className="runtime-head">{view.head}</strong>
      <small>{view.scope}</small>
      {view.companyNote ? <p className="runtime-note">{view.companyNote}</p> : null}
      {view.routeNotice ? <p className="runtime-note">{view.routeNotice}</p> : null}
      {view.permissions ? (
        <label className="runtime-field">
          {view.permissionsLabel}
          <select value={view.permissions.value} disabled={view.permissions.disabled} onChange={(event) => onPermission(event.target.value)}>
            {view.permissions.options.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      {view.thinking ? (
        <label className="runtime-field">
          {view.thinkingLabel}
          <select value={view.thinking.value} onChange={(event) => onThinking(event.target.value)}>
            {view.thinking.options.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </label>
      ) : null}
      {view.status ? (
        <p className="runtime-status" role="status">
          {view.status}
        </p>
      ) : null}
    </>
  );
}

function RuntimeMenuChoices({ view, onModel, onCopyPersonal, onCopyOrganization }: RuntimeMenuProps) {
  return (
    <div className="runtime-choices">
      {view.models.map((row) => (
        <button key={row.id} type="button" className="runtime-row" data-model={row.id} disabled={row.disabled} onClick={() => onModel(row.id)}>
          <strong>{row.id}</strong>
          <small>
            {row.provider} · {row.image}
          </small>
          {row.mark ? <span className="runtime-mark">{row.mark}</span> : null}
        </button>
      ))}
      {view.personal.map((group) => (
        <section key={group.connection.id} className="runtime-group" data-connection={group.connection.id}>
          <strong>{group.heading}</strong>
          <small>{group.sub}</small>
          <button type="button" className="runtime-row" disabled={group.disabled} onClick={() => onCopyPersonal(group.connection)}>
            <strong>{group.model}</strong>
            <small>{group.detail}</small>
            <span className="runtime-mark">{group.action}</span>
          </button>
        </section>
      ))}
      {view.organizations.map((group) => (
        <section key={group.connection.id} className="runtime-group" data-connection={group.connection.id}>
          <strong>{group.heading}</strong>
          <small>{group.sub}</small>
          {group.models.map((model) => (
            <button key={model} type="button" className="runtime-row" data-model={model} disabled={group.disabled} onClick={() => onCopyOrganization(group.connection, model)}>
              <strong>{model}</strong>
              <small>{group.detail}</small>
              <span className="runtime-mark">{group.action}</span>
            </button>
          ))}
        </section>
      ))}
      {view.empty ? <p className="runtime-empty">{view.empty}</p> : null}
    </div>
  );
}
