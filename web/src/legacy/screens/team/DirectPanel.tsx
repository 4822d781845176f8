// One member, addressed directly: its state, Stop, and a message.

import { useState } from "react";
import { statusMark } from "../../model/team/teamRules";
import { StatusMark } from "./StatusMark";
import { useTeam } from "./teamContext";

const DRAFT_LIMIT = 16_000;

export function DirectPanel() {
  const { model, state, texts, nameOf } = useTeam();
  const [draft, setDraft] = useState("");
  const member = state.team?.agents.find((agent) => agent.id === state.selectedMemberId);
  if (!member) return null;
  const send = async () => {
    if (await model.messageMember(draft)) setDraft("");
  };
  return (
    <section className="team-direct" aria-label={nameOf(member.path)}>
      <header className="team-section-head">
        <StatusMark status={member.status} />
        <strong>{nameOf(member.path)}</strong>
        <span className="team-muted">{`${texts.native} · ${member.status ?? ""}`}</span>
        {statusMark(member.status) === "active" ? (
          <button type="button" className="ui-button" disabled={state.busy === "interrupt"} onClick={() => void model.interrupt(member.id, false)}>
            {texts.stop}
          </button>
        ) : null}
      </header>
      <p className="team-note">{texts.directHint}</p>
      {member.workspace?.state === "changes" ? <span className="team-count">{texts.changes}</span> : null}
      <form className="team-composer" onSubmit={(event) => (event.preventDefault(), void send())}>
        <input className="ui-input" name="directMessage" maxLength={DRAFT_LIMIT} placeholder={texts.messageAgent} value={draft} onChange={(event) => setDraft(event.target.value)} />
        <button type="submit" className="ui-button ui-button-primary" disabled={draft.trim() === "" || state.busy !== ""}>
          {texts.send}
        </button>
      </form>
    </section>
  );
}
