// The open room: its messages, Close, and the composer while it is open.

import { useState } from "react";
import { useTeam } from "./teamContext";

const DRAFT_LIMIT = 4_000;

function clock(value: string | undefined, locale: "en" | "zh"): string {
  const time = value ? Date.parse(value) : Number.NaN;
  if (!Number.isFinite(time)) return "";
  return new Intl.DateTimeFormat(locale === "zh" ? "zh-CN" : "en", { hour: "2-digit", minute: "2-digit" }).format(time);
}

export function RoomPanel() {
  const { model, state, texts, locale, nameOf } = useTeam();
  const [draft, setDraft] = useState("");
  const room = state.room;
  if (!room) {
    return (
      <div className="team-room team-room-empty">
        <span aria-hidden="true">↗</span>
        <p>{texts.emptyRooms}</p>
      </div>
    );
  }
  const close = () => {
    if (globalThis.confirm(`${texts.closeRoom}?`)) void model.closeRoom();
  };
  const send = async () => {
    if (await model.postToRoom(draft)) setDraft("");
  };
  return (
    <section className="team-room" aria-label={`# ${room.name}`}>
      <header className="team-room-head">
        <strong>{`# ${room.name}`}</strong>
        <span className="team-muted">{`${room.participantPaths.length} ${texts.members}`}</span>
        {room.closedAt ? (
          <span className="team-muted">{texts.closed}</span>
        ) : (
          <button type="button" className="ui-button" disabled={state.busy === "close-room"} onClick={close}>
            {texts.closeRoom}
          </button>
        )}
      </header>
      {room.messages.length === 0 ? (
        <p className="team-empty">{texts.noMessages}</p>
      ) : (
        <ol className="team-messages">
          {room.messages.map((message) => (
            <li key={message.id} className={message.sourcePath === "/root" ? "team-message team-message-own" : "team-message"}>
              <span className="team-muted">{`${nameOf(message.sourcePath)} · ${clock(message.createdAt, locale)}`}</span>
              <p>{message.content}</p>
            </li>
          ))}
        </ol>
      )}
      {room.closedAt ? null : (
        <form className="team-composer" onSubmit={(event) => (event.preventDefault(), void send())}>
          <textarea className="ui-input" name="roomMessage" maxLength={DRAFT_LIMIT} placeholder={texts.messageRoom} value={draft} onChange={(event) => setDraft(event.target.value)} />
          <button type="submit" className="ui-button ui-button-primary" disabled={draft.trim() === "" || state.busy !== ""}>
            {texts.send}
          </button>
          <p className="team-note">{texts.roomLimit}</p>
        </form>
      )}
    </section>
  );
}
