// The composer: the draft, its mention chips and the send button.

import { isSendKey } from "../../../ui/controls/sendKey";
import { MAX_MESSAGE_BYTES, utf8Bytes } from "../../model/collaboration/collaborationLimits";
import { canSend, currentChannel, isReady, type CollaborationParts } from "./collaborationView";
import { principalLabel } from "./memberLabels";

export interface CollaborationComposerProps extends CollaborationParts {
  readonly onChooseMentions: (opener: HTMLElement) => void;
}

export function CollaborationComposer({ view, model, texts, labels, onChooseMentions }: CollaborationComposerProps) {
  const channel = currentChannel(view);
  const tooLong = utf8Bytes(view.draft) > MAX_MESSAGE_BYTES;
  const disabled = !channel || !isReady(view) || view.pending !== null;
  return (
    <div className="collab-composer">
      {view.draftMentions.length > 0 ? (
        <div className="collab-chips" aria-label={texts.draftMentions}>
          {view.draftMentions.map((mention) => {
            const label = principalLabel(labels, mention.principalId, texts.unknownMember);
            return (
              <span key={mention.principalId} className="collab-chip">
                @{label}
                <button type="button" aria-label={`${texts.removeMention} ${label}`} disabled={view.pending !== null} onClick={() => model.setMention(mention.principalId, false)}>
                  ×
                </button>
              </span>
            );
          })}
          <span className="collab-muted">{texts.mentionNote}</span>
        </div>
      ) : null}
      <div className="collab-composer-row">
        <textarea
          rows={2}
          aria-label={texts.message}
          placeholder={channel ? `${texts.messageTo}${channel.displayName}…` : texts.selectChannelFirst}
          value={view.draft}
          disabled={disabled}
          onChange={(event) => model.setDraft(event.target.value)}
          onKeyDown={(event) => {
            if (!isSendKey(event)) return;
            event.preventDefault();
            void model.send();
          }}
        />
        {view.mentionsSupported ? (
          <button type="button" className="ui-button" aria-label={texts.chooseMentions} onClick={(event) => onChooseMentions(event.currentTarget)}>
            @
          </button>
        ) : null}
        <button type="button" className="ui-button ui-button-primary" disabled={!canSend(view)} onClick={() => void model.send()}>
          {texts.send}
        </button>
      </div>
      <p className={tooLong ? "collab-hint collab-hint-error" : "collab-hint"}>{tooLong ? texts.tooLong : texts.sendHint}</p>
    </div>
  );
}
