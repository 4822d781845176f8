// The code tasks external tools run for the conversation: their state, the
// live terminal, the command that resumes them, and Stop.

import { copyText } from "../../../ui/markdown/copyText";
import { isMember } from "../../model/team/teamRecords";
import { codeTaskLabel, nativeResumeCommand, statusMark } from "../../model/team/teamRules";
import { useTeam } from "./teamContext";

export function CodeTasksSection({ onOpenRuntimeSession }: { readonly onOpenRuntimeSession?: (runtimeSessionId: string, runtime: string) => void }) {
  const { model, state, texts, ownerCwd } = useTeam();
  const tasks = state.team?.agents.filter((agent) => !isMember(agent)) ?? [];
  return (
    <section className="team-section" aria-label={texts.codeTasks}>
      <header className="team-section-head">
        <h3>{texts.codeTasks}</h3>
      </header>
      <p className="team-note">{texts.codeTasksHint}</p>
      {tasks.length === 0 ? (
        <p className="team-empty">{texts.emptyCodeTasks}</p>
      ) : (
        <ul className="team-list">
          {tasks.map((task) => {
            const command = nativeResumeCommand(task.runtime, ownerCwd, task.providerSessionId);
            const copy = async () => model.copiedResume(task.id, command !== null && (await copyText(command)), texts.nativeResumeCopyFailed);
            return (
              <li key={task.id} className="team-task" data-task={task.id}>
                <strong>{task.name}</strong>
                <span className="team-muted">{`${codeTaskLabel(task.runtime, texts)} · ${task.status ?? ""}`}</span>
                {task.workspace?.state === "changes" ? <span className="team-count">{texts.changes}</span> : null}
                <div className="team-task-actions">
                  {task.runtimeSessionId && onOpenRuntimeSession ? (
                    <button type="button" className="ui-button" onClick={() => onOpenRuntimeSession(task.runtimeSessionId!, task.runtime ?? "")}>
                      {texts.openRuntimeSession}
                    </button>
                  ) : null}
                  {command !== null ? (
                    <button type="button" className="ui-button" title={command} onClick={() => void copy()}>
                      {state.copiedTaskId === task.id ? texts.nativeResumeCopied : texts.copyNativeResume}
                    </button>
                  ) : null}
                  {statusMark(task.status) === "active" ? (
                    <button type="button" className="ui-button" disabled={state.busy === `interrupt-${task.id}`} onClick={() => void model.interrupt(task.id, true)}>
                      {texts.stop}
                    </button>
                  ) : null}
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
