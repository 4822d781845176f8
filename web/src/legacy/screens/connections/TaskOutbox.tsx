// The open task's mail, one message at a time: draft, confirm the exact
// content, cancel, and settle an unknown outcome only with evidence.

import { useState } from "react";
import { OUTBOX_BADGES, outboxActions, sendingMailboxes, splitAddresses, type OutboxMessage } from "../../model/connections/mailbox";
import { OFFLINE_REFUSAL } from "../../model/connections/MailboxStore";
import { useStore } from "../conversation/useStore";
import { SettingsBadge, SettingsNotice } from "../settings/SettingsLayout";
import type { MailboxProps } from "./MailboxSettings";
import { localError, type MailboxTextKey } from "./mailboxTexts";

function MessageRow({ message, store, texts }: MailboxProps & { readonly message: OutboxMessage }) {
  const state = useStore(store);
  const [evidence, setEvidence] = useState("");
  const actions = outboxActions(message, evidence);
  const badge = OUTBOX_BADGES[message.state];
  const send = (operation: string, input: Record<string, unknown>) => void store.outboxWrite(operation, { messageId: message.id, expectedRevision: message.revision, ...input });
  return (
    <li className="settings-notice" data-message={message.id}>
      <strong>{message.subject}</strong> <SettingsBadge>{badge ? texts[badge as MailboxTextKey] : message.state}</SettingsBadge>
      <p className="settings-description">{`${message.from} → ${message.to.join(", ")}`}</p>
      <p>{message.body}</p>
      <code className="settings-code">{`SHA256 ${message.contentHash}`}</code>
      {message.evidence ? <p className="settings-description">{message.evidence}</p> : null}
      <div className="settings-notice-actions">
        {actions.confirm ? (
          <button type="button" className="ui-button" disabled={state.outboxBusy} onClick={() => send("outbox.confirm", { contentHash: message.contentHash })}>
            {texts.confirm}
          </button>
        ) : null}
        {actions.cancel ? (
          <button type="button" className="ui-button" disabled={state.outboxBusy} onClick={() => send("outbox.cancel", {})}>
            {texts.cancel}
          </button>
        ) : null}
      </div>
      {actions.resolve ? (
        <>
          <label>
            {texts.evidence}
            <input maxLength={1000} value={evidence} onChange={(event) => setEvidence(event.target.value)} />
          </label>
          <div className="settings-notice-actions">
            <button type="button" className="ui-button" disabled={state.outboxBusy || !actions.resolveReady} onClick={() => send("outbox.resolve", { outcome: "sent", evidence })}>
              {texts.verifiedSent}
            </button>
            <button type="button" className="ui-button" disabled={state.outboxBusy || !actions.resolveReady} onClick={() => send("outbox.resolve", { outcome: "failed", evidence })}>
              {texts.verifiedNotSent}
            </button>
          </div>
        </>
      ) : null}
    </li>
  );
}

export function TaskOutbox({ store, texts }: MailboxProps) {
  const state = useStore(store);
  const task = state.detail!.task;
  const mailboxes = sendingMailboxes(state.connections, state.memberId, state.admin, task.projectId);
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [subject, setSubject] = useState(`Re: ${task.title}`);
  const [body, setBody] = useState("");
  const bindingId = from || mailboxes[0]?.id || "";
  return (
    <div className="connections-form" data-outbox={task.id}>
      {state.outboxError ? <SettingsNotice tone="error" title={texts.mailAttention} body={localError(state.outboxError, texts, OFFLINE_REFUSAL)} /> : null}
      {mailboxes.length > 0 ? (
        <form
          className="connections-form"
          onSubmit={(event) => {
            event.preventDefault();
            void store.outboxWrite("outbox.draft", { bindingId, taskId: task.id, to: splitAddresses(to), subject, body });
          }}
        >
          <label>
            {texts.from}
            <select value={bindingId} onChange={(event) => setFrom(event.target.value)}>
              {mailboxes.map((mailbox) => (
                <option key={mailbox.id} value={mailbox.id}>
                  {mailbox.mailbox}
                </option>
              ))}
            </select>
          </label>
          <label>
            {texts.to}
            <input required value={to} onChange={(event) => setTo(event.target.value)} />
          </label>
          <label>
            {texts.subject}
            <input required maxLength={200} value={subject} onChange={(event) => setSubject(event.target.value)} />
          </label>
          <label>
            {texts.body}
            <textarea required maxLength={20_000} value={body} onChange={(event) => setBody(event.target.value)} />
          </label>
          <button type="submit" className="ui-button" disabled={state.outboxBusy}>
            {texts.draft}
          </button>
        </form>
      ) : null}
      <ul className="connections-list">
        {state.outbox.map((message) => (
          <MessageRow key={message.id} message={message} store={store} texts={texts} />
        ))}
      </ul>
    </div>
  );
}
