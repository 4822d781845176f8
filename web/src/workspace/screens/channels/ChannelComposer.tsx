// The composer under a group's thread: who replies, mentions, the reply
// queue, and sending, stopping or checking the previous request.

import { useEffect, useImperativeHandle, useMemo, useRef, useState, type KeyboardEvent, type RefObject } from "react";
import type { ChannelModel } from "../../model/channels/ChannelModel";
import { MAX_MESSAGE_LENGTH, QUEUE_LIMIT } from "../../model/channels/channelIds";
import { isActiveState, type ChannelViewState } from "../../model/channels/channelViewState";
import { isSendKey } from "../../../ui/controls/sendKey";
import { matchesSearch, type ChannelColleague } from "./colleagues";
import { MemberSearch } from "./MemberSearch";
import { applyMention, mentionQuery, mentionSuggestions } from "./mentions";
import { useT } from "../../../i18n/TranslationContext";

export interface ChannelComposerProps {
  readonly view: ChannelViewState;
  readonly model: ChannelModel;
  readonly colleagues: readonly ChannelColleague[];
  readonly disconnected: boolean;
  readonly hasConnection: boolean;
  readonly onConfigure: () => void;
  readonly focusRef?: RefObject<{ focus(): void } | null>;
}

const MIN_HEIGHT = 32;
const MAX_HEIGHT = 160;

export function ChannelComposer({ view, model, colleagues, disconnected, hasConnection, onConfigure, focusRef }: ChannelComposerProps) {
  const { t } = useT();
  const conversation = view.channel;
  const textBox = useRef<HTMLTextAreaElement>(null);
  const [search, setSearch] = useState("");
  useImperativeHandle(focusRef, () => ({ focus: () => textBox.current?.focus({ preventScroll: true }) }), []);

  const busy = disconnected || view.saving || view.pending !== null || view.queueAction !== null || view.queueUnknown;
  const active = isActiveState(conversation);
  const queueUsable = model.canQueue(conversation);
  const pendingCount = conversation?.pendingCount ?? 0;
  const queueFull = queueUsable && pendingCount >= QUEUE_LIMIT;
  const responders = view.recipientIds;
  const offered = useMemo(
    () => colleagues.filter((colleague) => conversation?.channel.memberIds.includes(colleague.agentId)),
    [colleagues, conversation],
  );
  const chooserDisabled = busy || (active && !queueUsable);

  // A responder that is no longer an offered member stops replying at once.
  useEffect(() => {
    if (!conversation) return;
    const kept = responders.filter((id) => offered.some((colleague) => colleague.agentId === id));
    if (kept.length !== responders.length) model.setRecipients(kept);
  }, [conversation, responders, offered, model]);

  // Another group: a fresh search and the text box ready.
  useEffect(() => {
    setSearch("");
    textBox.current?.focus({ preventScroll: true });
  }, [view.channelId]);

  // The text box grows with its content, within bounds.
  useEffect(() => {
    const box = textBox.current;
    if (!box) return;
    box.style.height = "auto";
    box.style.height = `${Math.min(MAX_HEIGHT, Math.max(MIN_HEIGHT, box.scrollHeight))}px`;
  }, [view.draft]);

  if (!conversation) return null;

  const missingConnection = responders.length > 0 && !hasConnection;
  const questions = conversation.questions ?? [];
  const responderAsked = questions.some((question) => responders.includes(question.agentId));
  const trimmed = view.draft.trim();
  const canSend =
    trimmed.length >= 1 &&
    trimmed.length <= MAX_MESSAGE_LENGTH &&
    !busy &&
    (!active || (queueUsable && !responderAsked)) &&
    !queueFull &&
    !missingConnection;
  const queueMode = queueUsable && (active || pendingCount > 0 || conversation.queueNeedsResume === true);
  const submit = () => {
    if (canSend) void model.submitDraft(responders);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (!isSendKey(event)) return;
    event.preventDefault();
    submit();
  };

  const query = model.supportsPeers() ? mentionQuery(view.draft) : null;
  const suggestions = query === null ? [] : mentionSuggestions(query, offered.map((c) => ({ ...c, displayName: c.identity.displayName })));
  const matching = offered.filter((colleague) => matchesSearch(colleague, search));
  const summary =
    responders.length === 0
      ? t("ws.channels.notesOnly")
      : responders.length === 1
        ? t("ws.channels.replyOne")
        : responders.length === conversation.channel.memberIds.length
          ? t("ws.channels.replyAll", { n: responders.length })
          : t("ws.channels.replyCount", { n: responders.length });
  const toggle = (agentId: string, on: boolean) =>
    model.setRecipients(on ? [...responders, agentId] : responders.filter((id) => id !== agentId));

  return (
    <div className="channel-composer">
      {missingConnection && (
        <div className="channel-notice" role="alert">
          <span>{t("ws.connection.body")}</span>
          <button type="button" className="channel-button" onClick={onConfigure}>
            {t("ws.connection.configure")}
          </button>
        </div>
      )}
      {view.error && (
        <p className="channel-error" role="alert">
          {t(view.error)}
        </p>
      )}
      {queueUsable && (pendingCount > 0 || view.queueUnknown || view.queueAction !== null) && (
        <QueueBar view={view} model={model} busy={busy} active={active} disconnected={disconnected} pendingCount={pendingCount} />
      )}
      {queueFull && <p className="channel-notice">{t("ws.channels.queueFull")}</p>}
      <details className="channel-responders">
        <summary>{summary}</summary>
        <fieldset disabled={chooserDisabled}>
          <legend>{t("ws.channels.responders")}</legend>
          <MemberSearch value={search} onChange={setSearch} />
          <div className="channel-responder-actions">
            <button type="button" className="channel-button" onClick={() => model.setRecipients(offered.map((c) => c.agentId))}>
              {t("ws.channels.all")}
            </button>
            <button type="button" className="channel-button" onClick={() => model.setRecipients([])}>
              {t("ws.channels.notesOnly")}
            </button>
          </div>
          {offered.length === 0 ? (
            <p className="channel-hint">{t("ws.channels.noRecipients")}</p>
          ) : matching.length === 0 ? (
            <p className="channel-hint">{t("ws.search.empty")}</p>
          ) : (
            <ul className="channel-checklist">
              {matching.map((colleague) => (
                <li key={colleague.agentId}>
                  <label>
                    <input
                      type="checkbox"
                      checked={responders.includes(colleague.agentId)}
                      onChange={(event) => toggle(colleague.agentId, event.target.checked)}
                    />
                    <span>{colleague.identity.displayName}</span>
                  </label>
                </li>
              ))}
            </ul>
          )}
        </fieldset>
      </details>
      {suggestions.length > 0 && (
        <div className="channel-mentions">
          <ul aria-label={t("ws.channels.mention")}>
            {suggestions.map((colleague) => (
              <li key={colleague.agentId}>
                <button
                  type="button"
                  className="channel-button"
                  onClick={() => {
                    model.setDraft(applyMention(view.draft, colleague.displayName));
                    textBox.current?.focus();
                  }}
                >
                  @{colleague.displayName}
                </button>
              </li>
            ))}
          </ul>
          <p className="channel-hint">{t(responders.length > 0 ? "ws.channels.mentionHint" : "ws.channels.mentionNotesOnly")}</p>
        </div>
      )}
      <div className="channel-compose-row">
        <textarea
          ref={textBox}
          className="channel-textbox"
          rows={1}
          maxLength={MAX_MESSAGE_LENGTH}
          disabled={disconnected}
          placeholder={t("ws.channels.placeholder", { name: conversation.channel.name })}
          aria-label={t("ws.channels.placeholder", { name: conversation.channel.name })}
          value={view.draft}
          onChange={(event) => model.setDraft(event.target.value)}
          onKeyDown={onKeyDown}
        />
        {active && (
          <button
            type="button"
            className="channel-button"
            disabled={disconnected || conversation.state === "draining"}
            title={queueUsable ? t("ws.channels.queueCancelHint") : undefined}
            onClick={() => void model.cancel()}
          >
            {t("ws.composer.stop")}
          </button>
        )}
        {view.pending?.state === "unknown" ? (
          <button type="button" className="channel-button channel-button-primary" disabled={disconnected} onClick={() => void model.verifyPending()}>
            {t("ws.composer.verify")}
          </button>
        ) : (
          !(active && !queueUsable) && (
            <button type="button" className="channel-button channel-button-primary" disabled={!canSend} onClick={submit}>
              {t(queueMode ? "ws.channels.enqueue" : "ws.composer.send")}
            </button>
          )
        )}
      </div>
      <p className="channel-hint">
        {t(responderAsked ? "ws.question.composerHint" : "ws.channels.localNote")} · {t("ws.composer.hint.keys")}
      </p>
    </div>
  );
}

interface QueueBarProps {
  readonly view: ChannelViewState;
  readonly model: ChannelModel;
  readonly busy: boolean;
  readonly active: boolean;
  readonly disconnected: boolean;
  readonly pendingCount: number;
}

function QueueBar({ view, model, busy, active, disconnected, pendingCount }: QueueBarProps) {
  const { t } = useT();
  const held = view.channel?.queueNeedsResume === true;
  return (
    <div className="channel-queue" role="status">
      <p>
        {t("ws.channels.queueCount", { n: pendingCount })}
        {view.queuedPosition !== null && <> · {t("ws.channels.turnQueued", { n: view.queuedPosition })}</>}
      </p>
      <p className="channel-hint">{t(held ? "ws.channels.queueHeld" : "ws.channels.queueAutomatic")}</p>
      <p className="channel-hint">{t("ws.channels.queueActionsHint")}</p>
      <div className="channel-card-actions">
        {view.queueUnknown ? (
          <button type="button" className="channel-button" disabled={disconnected || view.saving} onClick={() => void model.verifyQueue()}>
            {t("ws.channels.queueVerify")}
          </button>
        ) : (
          <>
            {held && (
              <button
                type="button"
                className="channel-button"
                disabled={busy || active || pendingCount === 0}
                onClick={() => void model.resumeQueue()}
              >
                {t(view.queueAction === "resume" ? "ws.channels.queueResuming" : "ws.channels.queueResume")}
              </button>
            )}
            <button
              type="button"
              className="channel-button"
              title={t("ws.channels.queueClearHint")}
              disabled={busy || pendingCount === 0}
              onClick={() => void model.clearQueue()}
            >
              {t(view.queueAction === "clear" ? "ws.channels.queueClearing" : "ws.channels.queueClear")}
            </button>
          </>
        )}
      </div>
    </div>
  );
}
