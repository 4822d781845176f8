// Binding a mailbox to the chosen project on this host. The password goes
// with the request and leaves the field afterwards, whatever the outcome.

import { bindRevision, DEFAULT_SERVERS, feishuPreset, type MailConnection, type ServerSettings } from "../../model/connections/mailbox";
import { useStore } from "../conversation/useStore";
import type { MailboxProps } from "./MailboxSettings";

const PRESET = feishuPreset({ imap: import.meta.env.VITE_TAVO_FEISHU_IMAP_HOST as string | undefined, smtp: import.meta.env.VITE_TAVO_FEISHU_SMTP_HOST as string | undefined });

export interface BindDraft {
  readonly mailbox: string;
  readonly servers: ServerSettings;
  readonly ownership: "personal" | "company";
  readonly allowReplies: boolean;
}

export const EMPTY_DRAFT: BindDraft = { mailbox: "", servers: DEFAULT_SERVERS, ownership: "personal", allowReplies: false };

// "Set up this host" fills the form from a listed connection.
export function draftFrom(connection: MailConnection): BindDraft {
  const servers = connection.servers ?? (connection.provider === "feishu" && PRESET ? PRESET : DEFAULT_SERVERS);
  return { mailbox: connection.mailbox, servers, ownership: connection.ownership === "company" ? "company" : "personal", allowReplies: connection.allowReplies };
}

function ServerFields({ prefix, label, servers, onChange, texts }: { readonly prefix: "imap" | "smtp"; readonly label: string; readonly servers: ServerSettings; readonly onChange: (servers: ServerSettings) => void; readonly texts: MailboxProps["texts"] }) {
  const host = `${prefix}Host` as const;
  const port = `${prefix}Port` as const;
  const security = `${prefix}Security` as const;
  return (
    <fieldset className="connections-form">
      <legend>{label}</legend>
      <input aria-label={label} required value={servers[host]} onChange={(event) => onChange({ ...servers, [host]: event.target.value })} />
      <input aria-label={`${label} ${texts.port}`} type="number" min={1} max={65535} required value={servers[port]} onChange={(event) => onChange({ ...servers, [port]: Number(event.target.value) })} />
      <select aria-label={`${label} ${texts.encryption}`} value={servers[security]} onChange={(event) => onChange({ ...servers, [security]: event.target.value === "starttls" ? "starttls" : "tls" })}>
        <option value="tls">TLS</option>
        <option value="starttls">STARTTLS</option>
      </select>
    </fieldset>
  );
}

export interface BindFormProps extends MailboxProps {
  readonly draft: BindDraft;
  readonly setDraft: (draft: BindDraft) => void;
  readonly password: string;
  readonly setPassword: (password: string) => void;
}

export function MailboxBindForm({ store, texts, draft, setDraft, password, setPassword }: BindFormProps) {
  const state = useStore(store);
  const ready = state.runtime?.ready === true;
  const change = (patch: Partial<BindDraft>) => setDraft({ ...draft, ...patch });
  const submit = async () => {
    const input = {
      mailbox: draft.mailbox,
      servers: draft.servers,
      password,
      ownership: draft.ownership,
      allowReplies: draft.allowReplies,
      receiverMode: "local",
      projectId: state.projectId,
      mainBotId: state.me?.id ?? "",
      expectedRevision: bindRevision(state.connections, draft.mailbox),
    };
    try {
      await store.mail("bind", input, texts.bound);
    } finally {
      setPassword("");
    }
  };
  return (
    <form
      className="connections-form"
      data-form="mailbox-bind"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <label>
        {texts.address}
        <input type="email" required value={draft.mailbox} onChange={(event) => change({ mailbox: event.target.value })} />
      </label>
      {PRESET ? (
        <button type="button" className="ui-button" onClick={() => change({ servers: PRESET })}>
          {texts.feishuPreset}
        </button>
      ) : null}
      <ServerFields prefix="imap" label={texts.imapHost} servers={draft.servers} onChange={(servers) => change({ servers })} texts={texts} />
      <ServerFields prefix="smtp" label={texts.smtpHost} servers={draft.servers} onChange={(servers) => change({ servers })} texts={texts} />
      <label>
        {texts.ownership}
        <select value={draft.ownership} onChange={(event) => change({ ownership: event.target.value === "company" ? "company" : "personal" })}>
          <option value="personal">{texts.personal}</option>
          {state.admin ? <option value="company">{texts.company}</option> : null}
        </select>
      </label>
      <label>
        {texts.password}
        <input type="password" autoComplete="off" maxLength={4096} disabled={!ready} value={password} onChange={(event) => setPassword(event.target.value)} />
        <span className="settings-description">{texts.passwordHint}</span>
      </label>
      <label>
        <input type="checkbox" checked={draft.allowReplies} onChange={(event) => change({ allowReplies: event.target.checked })} /> {texts.allowReplies}
      </label>
      <button type="submit" className="ui-button" disabled={state.busy || state.offline || !state.projectId || !ready}>
        {texts.bind}
      </button>
    </form>
  );
}
