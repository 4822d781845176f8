// The rooms: the list, and the form that opens one for one to seven members.

import { useState } from "react";
import { isMember } from "../../model/team/teamRecords";
import { toggleRoomMember } from "../../model/team/teamRules";
import { useTeam } from "./teamContext";

const NAME_LIMIT = 48;

export function RoomsSection({ chosen, setChosen }: { readonly chosen: readonly string[]; readonly setChosen: (ids: string[]) => void }) {
  const { model, state, texts, nameOf } = useTeam();
  const [open, setOpen] = useState(false);
  const [name, setName] = useState("");
  const rooms = state.team?.rooms ?? [];
  const candidates = state.team?.agents.filter(isMember) ?? [];
  const create = async () => {
    if (await model.createRoom(name, chosen)) {
      setName("");
      setChosen([]);
      setOpen(false);
    }
  };
  return (
    <section className="team-section" aria-label={texts.rooms}>
      <header className="team-section-head">
        <h3>{texts.rooms}</h3>
        <button type="button" className="ui-button" aria-expanded={open} onClick={() => setOpen(!open)}>
          {`+ ${texts.newRoom}`}
        </button>
      </header>
      {open ? (
        <form className="team-form" onSubmit={(event) => (event.preventDefault(), void create())}>
          <label>
            {texts.roomName}
            <input className="ui-input" name="roomName" maxLength={NAME_LIMIT} value={name} onChange={(event) => setName(event.target.value)} />
          </label>
          <fieldset>
            <legend>{texts.chooseMembers}</legend>
            {candidates.map((agent) => (
              <label key={agent.id} className="team-choice">
                <input type="checkbox" checked={chosen.includes(agent.id)} onChange={() => setChosen(toggleRoomMember(chosen, agent.id))} />
                {`${nameOf(agent.path)} · ${agent.runtime ?? ""}`}
              </label>
            ))}
          </fieldset>
          <div className="team-form-actions">
            <button type="button" className="ui-button" onClick={() => setOpen(false)}>
              {texts.cancel}
            </button>
            <button type="submit" className="ui-button ui-button-primary" disabled={name.trim() === "" || chosen.length === 0 || state.busy === "create-room"}>
              {texts.createRoom}
            </button>
          </div>
        </form>
      ) : null}
      {rooms.length === 0 ? (
        <p className="team-empty">{texts.emptyRooms}</p>
      ) : (
        <ul className="team-list">
          {rooms.map((room) => (
            <li key={room.id}>
              <button type="button" className="team-list-item" data-room={room.id} aria-current={room.id === state.selectedRoomId ? "true" : undefined} onClick={() => model.selectRoom(room.id)}>
                <span>{`# ${room.name.replaceAll("_", " ")}`}</span>
                <span className="team-muted">{room.closedAt ? texts.closed : (room.messageCount ?? 0)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
