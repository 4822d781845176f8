// The open ticket or task: its results to accept or send back, release and
// verification for tickets, its mail and its audit events.

import { useState } from "react";
import { reviewActions } from "../../model/connections/mailbox";
import { useStore } from "../conversation/useStore";
import type { MailboxProps } from "./MailboxSettings";
import { TaskOutbox } from "./TaskOutbox";

export function TaskDetailPanel({ store, texts }: MailboxProps) {
  const state = useStore(store);
  const [note, setNote] = useState("");
  const [version, setVersion] = useState("");
  const [steps, setSteps] = useState("");
  const detail = state.detail!;
  const { task, results, events } = detail;
  const actions = reviewActions(task, results, note);
  const last = results.at(-1);
  const review = async (decision: "accept" | "reject") => {
    if (await store.write(`tasks.${decision}`, { taskId: task.id, expectedRevision: task.revision, resultHash: last?.hash ?? "", note }, null)) await store.reloadDetail();
  };
  const finish = async (operation: string, input: Record<string, unknown>) => {
    if (await store.write(operation, { taskId: task.id, expectedRevision: task.revision, ...input }, null)) store.closeTask();
  };
  const actor = (id: string) => state.agents.find((agent) => agent.id === id)?.name ?? id;
  return (
    <section className="connections-form" data-open-task={task.id}>
      <h3>{task.title}</h3>
      <p>{task.body}</p>
      {results.map((result) => (
        <div key={result.hash} className="settings-notice">
          <strong>{result.summary}</strong>
          <p>{result.evidence}</p>
          <code className="settings-code">{`SHA256 ${result.hash}`}</code>
        </div>
      ))}
      <label>
        {texts.reviewNote}
        <textarea maxLength={2000} value={note} onChange={(event) => setNote(event.target.value)} />
      </label>
      {actions.accept ? (
        <div className="settings-notice-actions">
          <button type="button" className="ui-button" disabled={state.busy} onClick={() => void review("accept")}>
            {texts.accept}
          </button>
          <button type="button" className="ui-button" disabled={state.busy || !actions.reject} onClick={() => void review("reject")}>
            {texts.reject}
          </button>
        </div>
      ) : null}
      {actions.release ? (
        <>
          <label>
            {texts.releasedVersion}
            <input maxLength={64} value={version} onChange={(event) => setVersion(event.target.value)} />
          </label>
          <label>
            {texts.verificationSteps}
            <textarea maxLength={4000} value={steps} onChange={(event) => setSteps(event.target.value)} />
          </label>
          <button type="button" className="ui-button" disabled={state.busy || !version.trim()} onClick={() => void finish("tasks.release", { releaseVersion: version, verificationSteps: steps })}>
            {texts.release}
          </button>
        </>
      ) : null}
      {actions.close ? (
        <>
          <p className="settings-description">{`${task.releaseVersion} · ${task.verificationSteps}`}</p>
          <button type="button" className="ui-button" disabled={state.busy || !actions.closeReady} onClick={() => void finish("tasks.close", { note })}>
            {texts.close}
          </button>
        </>
      ) : null}
      <TaskOutbox store={store} texts={texts} />
      <details>
        <summary>{texts.audit}</summary>
        <ul className="connections-list">
          {events.map((event) => (
            <li key={event.id}>{[event.action, actor(event.actor), event.detail].filter(Boolean).join(" · ")}</li>
          ))}
        </ul>
      </details>
      <button type="button" className="ui-button" onClick={() => store.closeTask()}>
        {texts.closeDetail}
      </button>
    </section>
  );
}
