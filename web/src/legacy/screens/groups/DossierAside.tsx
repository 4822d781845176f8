// The dossier's side: the activity trail, the comments and what the task came from.

import { useState } from "react";
import { deskTimeText } from "../../model/desk/deskFormat";
import type { DeskTaskDetails } from "../../model/desk/deskRecords";
import type { GroupsCopy } from "./groupsCopy";

export interface DossierAsideProps {
  readonly copy: GroupsCopy;
  readonly details: DeskTaskDetails;
  readonly canManage: boolean;
  readonly busy: string | null;
  onComment(body: string): Promise<boolean>;
}

export function DossierAside({ copy, details, canManage, busy, onComment }: DossierAsideProps) {
  const [comment, setComment] = useState("");
  const time = (at: number) => deskTimeText(at, copy.locale);
  return (
    <aside className="groups-dossier-aside">
      <section>
        <h3>{copy.taskTimeline}</h3>
        {details.events.length === 0 ? (
          <p className="groups-hint">{copy.noTimeline}</p>
        ) : (
          <ol className="groups-timeline">
            {details.events.map((event) => (
              <li key={event.id}>
                <strong>{event.action}</strong> <span>{event.actor}</span> <span>{event.detail || time(event.at)}</span>
              </li>
            ))}
          </ol>
        )}
      </section>
      <section>
        <h3>{copy.comments}</h3>
        {details.comments.length === 0 ? (
          <p className="groups-hint">{copy.noComments}</p>
        ) : (
          <ol className="groups-comments">
            {details.comments.map((entry) => (
              <li key={entry.id}>
                <strong>{entry.actor}</strong> <p>{entry.body}</p> <span>{time(entry.at)}</span>
              </li>
            ))}
          </ol>
        )}
        {canManage ? (
          <form
            className="groups-comment-box"
            onSubmit={(event) => {
              event.preventDefault();
              void onComment(comment).then((sent) => sent && setComment(""));
            }}
          >
            <textarea name="comment" value={comment} maxLength={4000} rows={3} placeholder={copy.commentPlaceholder} disabled={busy !== null} onChange={(event) => setComment(event.target.value)} />
            <button type="submit" className="ui-button" disabled={busy !== null || comment.trim() === ""}>
              {busy === "comment" ? copy.saving : copy.addComment}
            </button>
          </form>
        ) : null}
      </section>
      {details.sources.length > 0 || details.diffs.length > 0 ? (
        <section>
          <h3>{copy.sources}</h3>
          <ul>
            {details.sources.map((source) => (
              <li key={source.id}>
                {source.sourceKind} · {source.reporterRef || source.sourceMessageId}
              </li>
            ))}
          </ul>
          <h3>{copy.diffs}</h3>
          <ul>
            {details.diffs.map((diff) => (
              <li key={diff.id}>
                {diff.worktreeLabel || diff.headRef} · {diff.state}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </aside>
  );
}
