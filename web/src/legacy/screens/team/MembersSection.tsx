// The members: the list, and the form that starts one with a first assignment.

import { useState } from "react";
import { isMember } from "../../model/team/teamRecords";
import { DEFAULT_MEMBER_ID, memberIdForIdentity } from "../../model/team/teamRules";
import { StatusMark } from "./StatusMark";
import { useTeam } from "./teamContext";

const NAME_LIMIT = 48;
const ASSIGNMENT_LIMIT = 32_000;

export function MembersSection({ onStarted }: { readonly onStarted: (id: string) => void }) {
  const { model, state, texts, agents, ownerCwd, nameOf } = useTeam();
  const [open, setOpen] = useState(false);
  const [identity, setIdentity] = useState("main");
  const [workspace, setWorkspace] = useState<"read-only" | "isolated-write">("read-only");
  const [memberId, setMemberId] = useState(DEFAULT_MEMBER_ID);
  const [assignment, setAssignment] = useState("");
  const members = state.team?.agents.filter(isMember) ?? [];
  const identities = agents.filter((agent) => agent.home === ownerCwd && agent.ref !== "main");
  const chooseIdentity = (value: string) => {
    setIdentity(value);
    setMemberId(memberIdForIdentity(value, agents));
  };
  const start = async () => {
    const started = await model.addMember({ identity, workspace, memberId, assignment });
    if (started === null) return;
    setAssignment("");
    setMemberId(DEFAULT_MEMBER_ID);
    setOpen(false);
    onStarted(started);
  };
  return (
    <section className="team-section" aria-label={texts.members}>
      <header className="team-section-head">
        <h3>{texts.members}</h3>
        <button type="button" className="ui-button" aria-expanded={open} onClick={() => setOpen(!open)}>
          {`+ ${texts.addAgent}`}
        </button>
      </header>
      {open ? (
        <form className="team-form" onSubmit={(event) => (event.preventDefault(), void start())}>
          <p className="team-note">
            <strong>{texts.automaticCoding}</strong> {texts.automaticCodingHint}
          </p>
          <label>
            {texts.identity}
            <select className="ui-input" name="identity" value={identity} onChange={(event) => chooseIdentity(event.target.value)}>
              <option value="main">Tavo</option>
              {identities.map((agent) => (
                <option key={agent.ref} value={agent.ref}>
                  {agent.identity?.displayName || agent.name}
                </option>
              ))}
            </select>
          </label>
          <fieldset className="team-choice-row">
            <legend>{texts.workspace}</legend>
            {(["read-only", "isolated-write"] as const).map((value) => (
              <label key={value} className="team-choice">
                <input type="radio" name="workspace" checked={workspace === value} onChange={() => setWorkspace(value)} />
                {value === "read-only" ? texts.readOnly : texts.isolated}
              </label>
            ))}
          </fieldset>
          <label>
            {texts.taskName}
            <input className="ui-input" name="taskName" maxLength={NAME_LIMIT} value={memberId} onChange={(event) => setMemberId(event.target.value)} />
          </label>
          <label>
            {texts.assignment}
            <textarea className="ui-input" name="assignment" maxLength={ASSIGNMENT_LIMIT} placeholder={texts.assignmentHint} value={assignment} onChange={(event) => setAssignment(event.target.value)} />
          </label>
          <div className="team-form-actions">
            <button type="button" className="ui-button" onClick={() => setOpen(false)}>
              {texts.cancel}
            </button>
            <button type="submit" className="ui-button ui-button-primary" disabled={assignment.trim() === "" || state.busy === "add-agent"}>
              {texts.start}
            </button>
          </div>
        </form>
      ) : null}
      {members.length === 0 ? (
        <p className="team-empty">{texts.emptyMembers}</p>
      ) : (
        <ul className="team-list">
          {members.map((agent) => (
            <li key={agent.id}>
              <button type="button" className="team-list-item" data-member={agent.id} aria-current={agent.id === state.selectedMemberId ? "true" : undefined} onClick={() => model.selectMember(agent.id)}>
                <StatusMark status={agent.status} />
                <span>{nameOf(agent.path)}</span>
                <span className="team-muted">{`${texts.native} · ${agent.status ?? ""}`}</span>
                {(agent.pendingMessages ?? 0) > 0 ? <span className="team-count">{agent.pendingMessages}</span> : null}
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
