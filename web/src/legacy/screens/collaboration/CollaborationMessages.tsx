// The channel's messages, its history paging and the own send awaiting its
// outcome, kept at the end while the reader follows it.

import { useLayoutEffect, useRef, useState } from "react";
import { ChatScrollFollower } from "../../../ui/scroll/ChatScrollFollower";
import type { CollaborationMention, CollaborationMessage } from "../../model/collaboration/collaborationState";
import { MENTION_TARGET_UNAVAILABLE } from "../../model/collaboration/CollaborationModel";
import { errorText } from "./collaborationTexts";
import { isReady, messageTime, ownPrincipal, type CollaborationParts } from "./collaborationView";
import { principalLabel } from "./memberLabels";

function Mentions({ mentions, parts }: { readonly mentions: readonly CollaborationMention[] | undefined; readonly parts: CollaborationParts }) {
  if (!mentions?.length) return null;
  return (
    <span className="collab-mentions" aria-label={parts.texts.mentionReferences}>
      {mentions.map((mention) => (
        <span key={mention.principalId} className="collab-mention" title={mention.principalId}>
          @{principalLabel(parts.labels, mention.principalId, parts.texts.unknownMember)}
        </span>
      ))}
    </span>
  );
}

function MessageRow({ message, parts }: { readonly message: CollaborationMessage; readonly parts: CollaborationParts }) {
  const own = message.senderPrincipalId === ownPrincipal(parts.view);
  const label = principalLabel(parts.labels, message.senderPrincipalId, parts.texts.unknownMember);
  return (
    <li className="collab-message" data-own={own} data-message-id={message.id}>
      <div className="collab-message-head">
        <strong title={label}>{own ? parts.texts.you : label}</strong>
        <time dateTime={message.createdAt}>{messageTime(message.createdAt, parts.locale)}</time>
      </div>
      <p className="collab-message-body">{message.body}</p>
      <Mentions mentions={message.mentions} parts={parts} />
    </li>
  );
}

export function CollaborationMessages(parts: CollaborationParts) {
  const { view, model, texts, locale } = parts;
  const area = useRef<HTMLDivElement>(null);
  const [follower] = useState(() => new ChatScrollFollower());
  const [unread, setUnread] = useState(false);
  const history = view.history;
  const messages = view.messages.filter((message) => message.channelId === view.channelId);
  const pending = view.pending;
  const scope = JSON.stringify([view.workspaceId, view.channelId]);

  const lastId = messages.at(-1)?.id ?? null;
  const pendingKey = pending?.idempotencyKey ?? null;
  const historyLoading = history.phase === "loading";
  useLayoutEffect(() => {
    if (!area.current) return;
    follower.layout(area.current, scope, lastId, pendingKey, historyLoading);
    setUnread(follower.unread);
  }, [follower, scope, lastId, pendingKey, historyLoading]);

  const idleText = view.directory?.workspaces.length === 0 ? texts.noWorkspaces : texts.chooseOnLeft;
  const retryOlder = history.error !== "HISTORY_STALE" && history.nextBefore !== null;
  return (
    <div className="collab-messages-frame">
      <div ref={area} className="collab-messages" aria-label={texts.messages} onScroll={() => {
        follower.observe(area.current!);
        setUnread(follower.unread);
      }}>
        {view.phase === "loading" ? <p className="collab-muted" role="status">{texts.loadingWorkspace}</p> : null}
        {view.phase === "idle" && !view.directoryBusy ? <p className="collab-muted">{idleText}</p> : null}
        {isReady(view) && history.phase === "unsupported" ? <p className="collab-muted">{texts.historyUnsupported}</p> : null}
        {history.phase === "loading" ? <p className="collab-muted" role="status">{texts.historyLoading}</p> : null}
        {history.phase === "error" ? (
          <div className="collab-row" role="alert">
            <span>{errorText(history.error, locale)}</span>
            <button type="button" className="ui-button" onClick={() => void model.loadHistory(retryOlder)}>
              {texts.retryHistory}
            </button>
          </div>
        ) : null}
        {history.phase === "ready" && history.nextBefore !== null && !history.limited ? (
          <button type="button" className="ui-button collab-earlier" onClick={() => {
            follower.beforeOlder(area.current!);
            void model.loadHistory(true);
          }}>
            {texts.loadEarlier}
          </button>
        ) : null}
        {history.limited ? <p className="collab-muted">{texts.messagesLimited}</p> : null}
        {history.phase === "ready" && messages.length === 0 && !pending ? <p className="collab-muted">{texts.noMessages}</p> : null}
        <ol className="collab-message-list">
          {messages.map((message) => (
            <MessageRow key={message.id} message={message} parts={parts} />
          ))}
          {pending ? (
            <li className="collab-message collab-pending" data-own="true" data-state={pending.state}>
              <div className="collab-message-head">
                <strong>{texts.you}</strong>
                <span role="status">{pending.state === "sending" ? texts.sending : errorText(pending.code, locale)}</span>
              </div>
              <p className="collab-message-body">{pending.body}</p>
              <Mentions mentions={pending.mentions} parts={parts} />
              {pending.state !== "sending" ? (
                <div className="collab-row">
                  <button type="button" className="ui-button" onClick={() => void model.send(true)}>
                    {texts.retrySame}
                  </button>
                  {pending.state === "failed" && pending.code === MENTION_TARGET_UNAVAILABLE && !pending.outcomeUncertain ? (
                    <button type="button" className="ui-button" onClick={() => model.returnMentionToDraft()}>
                      {texts.returnToDraft}
                    </button>
                  ) : null}
                </div>
              ) : null}
            </li>
          ) : null}
        </ol>
        {view.hasMore ? (
          <button type="button" className="ui-button" disabled={view.syncing} onClick={() => void model.sync()}>
            {texts.readNextPage}
          </button>
        ) : null}
      </div>
      {unread ? (
        <button type="button" className="ui-button ui-button-primary collab-new-messages" onClick={() => {
          follower.latest(area.current!);
          setUnread(false);
        }}>
          {texts.newMessages}
        </button>
      ) : null}
    </div>
  );
}
