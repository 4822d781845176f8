// The building blocks every settings page of the older interface uses.

import { useId, type ReactNode } from "react";

export type SettingsTone = "neutral" | "success" | "warning" | "error";

export function SettingsPage(props: {
  readonly headingId: string;
  readonly eyebrow: string;
  readonly title: string;
  readonly description: string;
  readonly actions?: ReactNode;
  readonly children?: ReactNode;
}) {
  return (
    <section className="settings-page" aria-labelledby={props.headingId}>
      <header className="settings-page-head">
        <div>
          <p className="settings-eyebrow">{props.eyebrow}</p>
          <h1 id={props.headingId}>{props.title}</h1>
          <p className="settings-description">{props.description}</p>
        </div>
        {props.actions}
      </header>
      <div className="settings-page-body">{props.children}</div>
    </section>
  );
}

export function SettingsCard(props: {
  readonly title: string;
  readonly description?: string;
  readonly aside?: ReactNode;
  readonly id?: string;
  readonly children?: ReactNode;
}) {
  const titleId = useId();
  return (
    <section className="settings-card" aria-labelledby={titleId} id={props.id} tabIndex={props.id ? -1 : undefined}>
      <header className="settings-card-head">
        <div>
          <h2 id={titleId}>{props.title}</h2>
          {props.description ? <p className="settings-description">{props.description}</p> : null}
        </div>
        {props.aside}
      </header>
      {props.children}
    </section>
  );
}

export function SettingsItem(props: { readonly title: string; readonly hint?: string; readonly controlId?: string; readonly children?: ReactNode }) {
  return (
    <div className="settings-item">
      <div className="settings-item-text">
        {props.controlId ? <label htmlFor={props.controlId}>{props.title}</label> : <strong>{props.title}</strong>}
        {props.hint ? <p className="settings-description">{props.hint}</p> : null}
      </div>
      <div className="settings-item-control">{props.children}</div>
    </div>
  );
}

export function SettingsNotice(props: { readonly tone?: SettingsTone; readonly title: string; readonly body?: string; readonly actions?: ReactNode }) {
  const tone = props.tone ?? "neutral";
  return (
    <div className={`settings-notice settings-tone-${tone}`} role={tone === "warning" || tone === "error" ? "alert" : "status"}>
      <strong>{props.title}</strong>
      {props.body ? <p>{props.body}</p> : null}
      {props.actions ? <div className="settings-notice-actions">{props.actions}</div> : null}
    </div>
  );
}

export function SettingsBadge({ tone = "neutral", children }: { readonly tone?: SettingsTone; readonly children: ReactNode }) {
  return <span className={`settings-badge settings-tone-${tone}`}>{children}</span>;
}

export function SettingsLoading({ text }: { readonly text: string }) {
  return (
    <p className="settings-empty" role="status">
      {text}
    </p>
  );
}
