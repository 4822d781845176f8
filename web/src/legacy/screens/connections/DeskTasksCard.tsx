// Tickets and directed tasks of the chosen project: the dispatch form (a
// worker and a different reviewer), the board and the open item.

import { useEffect, useState } from "react";
import { activeAgents, canDispatch, parentCandidates } from "../../model/connections/mailbox";
import { useStore } from "../conversation/useStore";
import { SettingsCard } from "../settings/SettingsLayout";
import type { MailboxProps } from "./MailboxSettings";
import { TaskDetailPanel } from "./TaskDetailPanel";

const WORK_TYPES = ["research", "bug", "feature", "docs", "code", "release", "ops"] as const;

function DispatchForm({ store, texts }: MailboxProps) {
  const state = useStore(store);
  const [title, setTitle] = useState("");
  const [body, setBody] = useState("");
  const [workType, setWorkType] = useState<string>("code");
  const [worker, setWorker] = useState("");
  const [reviewer, setReviewer] = useState("");
  const [parentId, setParentId] = useState("");
  const agents = activeAgents(state.agents);
  // Another project's items are no parents here.
  useEffect(() => setParentId(""), [state.projectId]);
  const dispatch = async () => {
    const input: Record<string, unknown> = { projectId: state.projectId, title, body, workType, targetAgentId: worker, reviewerId: reviewer };
    if (parentId) input.parentId = parentId;
    if (await store.write("tasks.create", input, texts.dispatched)) {
      setTitle("");
      setBody("");
      setParentId("");
    }
  };
  return (
    <form
      className="connections-form"
      data-form="dispatch"
      onSubmit={(event) => {
        event.preventDefault();
        void dispatch();
      }}
    >
      <label>
        {texts.taskTitle}
        <input required maxLength={200} value={title} onChange={(event) => setTitle(event.target.value)} />
      </label>
      <label>
        {texts.taskBody}
        <textarea maxLength={20_000} value={body} onChange={(event) => setBody(event.target.value)} />
      </label>
      <label>
        {texts.type}
        <select value={workType} onChange={(event) => setWorkType(event.target.value)}>
          {WORK_TYPES.map((type) => (
            <option key={type} value={type}>
              {type}
            </option>
          ))}
        </select>
      </label>
      <label>
        {texts.worker}
        <select required value={worker} onChange={(event) => setWorker(event.target.value)}>
          <option value="" />
          {agents.map((agent) => (
            <option key={agent.id} value={agent.id}>
              {agent.name}
            </option>
          ))}
        </select>
      </label>
      <label>
        {texts.reviewer}
        <select required value={reviewer} onChange={(event) => setReviewer(event.target.value)}>
          <option value="" />
          {agents
            .filter((agent) => agent.id !== worker)
            .map((agent) => (
              <option key={agent.id} value={agent.id}>
                {agent.name}
              </option>
            ))}
        </select>
      </label>
      <label>
        {texts.parent}
        <select value={parentId} onChange={(event) => setParentId(event.target.value)}>
          <option value="">{texts.standalone}</option>
          {parentCandidates(state.tasks).map((task) => (
            <option key={task.id} value={task.id}>
              {task.title}
            </option>
          ))}
        </select>
      </label>
      <button type="submit" className="ui-button" disabled={state.busy || !canDispatch(title, worker, reviewer)}>
        {texts.dispatch}
      </button>
    </form>
  );
}

export function DeskTasksCard({ store, texts }: MailboxProps) {
  const state = useStore(store);
  const agentName = (id: string) => state.agents.find((agent) => agent.id === id)?.name ?? id;
  return (
    <SettingsCard title={texts.tasksTitle}>
      {state.projectId ? <DispatchForm store={store} texts={texts} /> : null}
      {state.projectId && state.tasks.length === 0 ? <p className="settings-empty">{texts.noTasks}</p> : null}
      <ul className="connections-list">
        {state.tasks.map((task) => (
          <li key={task.id} className="settings-item" data-task={task.id}>
            <button type="button" className="ui-button" onClick={() => void store.openTask(task.id)}>
              {task.title}
            </button>
            <p className="settings-description">{[task.kind, task.workType, task.state, agentName(task.targetAgentId), task.risk === "high" ? texts.highRisk : ""].filter(Boolean).join(" · ")}</p>
          </li>
        ))}
      </ul>
      {state.detail ? <TaskDetailPanel key={state.detail.task.id} store={store} texts={texts} /> : null}
    </SettingsCard>
  );
}
