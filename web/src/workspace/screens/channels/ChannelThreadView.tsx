// The thread of the shown group: speaker groups per turn, notes about
// wake-ups, failures, passes and queued turns, questions, approvals and the
// state line, one page of history at a time.

import { Fragment, useEffect, useMemo, useRef, type RefObject } from "react";
import type { ChannelModel } from "../../model/channels/ChannelModel";
import { QUEUE_LIMIT } from "../../model/channels/channelIds";
import type { ChannelReply } from "../../model/channels/channelRecords";
import { CHANNEL_ERROR, isActiveState, type ChannelViewState } from "../../model/channels/channelViewState";
import { speakerColleague, type ChannelColleague } from "./colleagues";
import type { ChannelRenderers } from "./renderers";
import { historyPage, threadRows, type ChannelThreadRow } from "./threadRows";
import { useT } from "../../../i18n/TranslationContext";

export interface ChannelThreadViewProps {
  readonly view: ChannelViewState;
  readonly model: ChannelModel;
  readonly colleagues: readonly ChannelColleague[];
  readonly onRetry: () => void;
  readonly renderers: ChannelRenderers;
  // The main screen's scroll container; the nearest scrolling ancestor when absent.
  readonly scrollContainer?: RefObject<HTMLElement | null>;
  readonly onFollowChange?: (following: boolean) => void;
  readonly onRepair: () => void;
  readonly focusComposer: () => void;
  readonly disabled: boolean;
}

const UNFOLLOW_DISTANCE = 180;

function scrollingAncestor(element: HTMLElement | null): HTMLElement | null {
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === "auto" || overflow === "scroll") return node;
  }
  return null;
}

function byTurn(rows: readonly ChannelThreadRow[]): ChannelThreadRow[][] {
  const sections: ChannelThreadRow[][] = [];
  for (const row of rows) {
    const last = sections[sections.length - 1];
    if (last && last[0]!.turnId === row.turnId) last.push(row);
    else sections.push([row]);
  }
  return sections;
}

// True when the composer's next message cannot go out now, so buttons that
// would send one are disabled.
export function threadBlocked(view: ChannelViewState, model: ChannelModel, disconnected: boolean): boolean {
  const channel = view.channel;
  const queueUsable = model.canQueue(channel);
  return (
    disconnected ||
    view.saving ||
    view.pending !== null ||
    view.queueAction !== null ||
    view.queueUnknown ||
    (isActiveState(channel) && !queueUsable) ||
    (queueUsable && (channel?.pendingCount ?? 0) >= QUEUE_LIMIT)
  );
}

export function ChannelThreadView(props: ChannelThreadViewProps) {
  const { t } = useT();
  const { view, model, colleagues, renderers, disabled } = props;
  const root = useRef<HTMLDivElement>(null);
  const firstHistoryButton = useRef<HTMLButtonElement>(null);
  const conversation = view.channel;
  const rows = useMemo(() => (conversation ? threadRows(conversation) : []), [conversation]);
  const page = useMemo(() => historyPage(rows, view.historyAnchor), [rows, view.historyAnchor]);
  const blocked = threadBlocked(view, model, disabled);
  const container = () => props.scrollContainer?.current ?? scrollingAncestor(root.current);

  // Following the latest: scrolling up pins the page; scrolling back down to
  // the bottom of the newest page follows again.
  const state = useRef({ page, anchor: view.historyAnchor });
  state.current = { page, anchor: view.historyAnchor };
  const { onFollowChange } = props;
  useEffect(() => {
    const element = props.scrollContainer?.current ?? scrollingAncestor(root.current);
    if (!element) return;
    const onScroll = () => {
      const { page: shown, anchor } = state.current;
      const distance = element.scrollHeight - element.scrollTop - element.clientHeight;
      if (anchor === null && distance > UNFOLLOW_DISTANCE && shown.rows.length > 0) {
        model.setHistoryAnchor(shown.rows[shown.rows.length - 1]!.id);
        onFollowChange?.(false);
      } else if (anchor !== null && !shown.hasNewer && distance <= 1) {
        model.setHistoryAnchor(null);
        onFollowChange?.(true);
      }
    };
    element.addEventListener("scroll", onScroll, { passive: true });
    return () => element.removeEventListener("scroll", onScroll);
  }, [model, onFollowChange, props.scrollContainer, view.channelId]);

  // While following the latest, new rows (and an anchor the model clears,
  // as a send does) keep the newest rows in view.
  const following = view.historyAnchor === null;
  useEffect(() => {
    if (!following) return;
    const element = props.scrollContainer?.current ?? scrollingAncestor(root.current);
    if (element) element.scrollTop = element.scrollHeight;
  }, [following, conversation, props.scrollContainer]);

  if (!conversation) {
    const text = view.loading ? "common.loading" : view.error ? CHANNEL_ERROR.loadFailed : "ws.channels.unavailable";
    return (
      <div className="channel-thread channel-thread-empty" ref={root} aria-busy={view.loading}>
        <p role={view.error ? "alert" : undefined}>{t(text)}</p>
        {!view.loading && (
          <button type="button" className="channel-button" onClick={props.onRetry}>
            {t("ws.action.retry")}
          </button>
        )}
      </div>
    );
  }

  const moveTo = (anchor: string | null, where: "top" | "bottom") => {
    model.setHistoryAnchor(anchor);
    props.onFollowChange?.(anchor === null);
    const element = container();
    if (element) element.scrollTop = where === "top" ? 0 : element.scrollHeight;
  };
  const older = () => {
    moveTo(page.older, "top");
    queueMicrotask(() => firstHistoryButton.current?.focus());
  };
  const newer = () => (page.newer === null ? latest() : moveTo(page.newer, "top"));
  const latest = () => {
    moveTo(null, "bottom");
    props.focusComposer();
  };

  const context = { scope: view.scope, channelId: view.channelId, historyAnchor: view.historyAnchor };
  const member = (agentId: string) => conversation.channel.memberIds.includes(agentId);
  const canAsk = (reply: ChannelReply) => {
    const colleague = colleagues.find((candidate) => candidate.agentId === reply.agentId);
    return !blocked && !!colleague && colleague.state !== "archived" && member(reply.agentId);
  };
  const questionDisabled =
    disabled || view.saving || view.pending !== null || view.queueAction !== null || view.queueUnknown || isActiveState(conversation);
  const queueUsable = model.canQueue(conversation);

  const renderRow = (row: ChannelThreadRow) => {
    switch (row.kind) {
      case "woken":
        return (
          <p key={row.id} className="channel-note">
            {t(row.queued ? "ws.channels.peerQueued" : "ws.channels.peerWoken", { by: row.by, name: row.name })}
          </p>
        );
      case "failure":
        return (
          <p key={row.id} className="channel-note channel-note-failure">
            {t("ws.channels.failedReply", { name: row.name })}
          </p>
        );
      case "queued":
        return (
          <p key={row.id} className="channel-note">
            {t("ws.channels.turnQueued", { n: row.number })}
          </p>
        );
      case "passed":
        return (
          <details key={row.id} className="channel-passed">
            <summary>{t("ws.channels.passed", { n: row.replies.length })}</summary>
            <ul>
              {row.replies.map((reply) => (
                <li key={reply.agentId}>
                  <span className="channel-passed-name">{reply.displayName}</span>
                  <span className="channel-hint">{t("ws.channels.passReason.role_unrelated")}</span>
                  {model.supportsPass() && (
                    <button
                      type="button"
                      className="channel-button"
                      aria-label={t("ws.channels.speakPassedNamed", { name: reply.displayName })}
                      disabled={!canAsk(reply)}
                      onClick={() => void model.speakPassed(row.turnId, reply.agentId, t("ws.channels.passAsk"), context)}
                    >
                      {t("ws.channels.speakPassed")}
                    </button>
                  )}
                </li>
              ))}
            </ul>
          </details>
        );
      case "group": {
        const { group } = row;
        const colleague = group.agentId === null ? null : speakerColleague(colleagues, group.agentId, group.displayName);
        return (
          <div key={row.id} className="channel-row" data-speaker={group.agentId ?? "user"} data-speaker-name={group.displayName}>
            {row.proactive && model.supportsAutonomy() && <span className="channel-badge">{t("ws.channels.proactive")}</span>}
            {renderers.transcript({ history: group.history, colleague, displayName: group.displayName })}
          </div>
        );
      }
    }
  };

  const historyNav = (position: "top" | "bottom") => (
    <nav className="channel-history" aria-label={t("ws.channels.history.label")}>
      {position === "top" && page.hasOlder && (
        <button type="button" className="channel-button" ref={firstHistoryButton} onClick={older}>
          {t("ws.channels.history.older")}
        </button>
      )}
      {position === "bottom" && (
        <button type="button" className="channel-button" onClick={newer}>
          {t("ws.channels.history.newer")}
        </button>
      )}
      {position === "top" && (
        <span className="channel-hint">{t("ws.channels.history.range", { from: page.start + 1, to: page.end, total: page.total })}</span>
      )}
      {page.hasNewer && (
        <button type="button" className="channel-button" onClick={latest}>
          {t("ws.channels.history.latest")}
        </button>
      )}
    </nav>
  );

  return (
    <div className="channel-thread" ref={root} data-channel-id={conversation.channel.id}>
      {rows.length === 0 && (
        <div className="channel-empty">
          <h2>{t("ws.channels.emptyConversation")}</h2>
          <p>{t("ws.channels.emptyHint")}</p>
          <p className="channel-hint">{t("ws.channels.localNote")}</p>
        </div>
      )}
      {page.total > page.rows.length && historyNav("top")}
      {byTurn(page.rows).map((section) => (
        <section key={section[0]!.turnId} className="channel-turn" aria-label={t("ws.channels.local")}>
          {section.map(renderRow)}
        </section>
      ))}
      {(conversation.questions ?? []).map((question) => (
        <Fragment key={`${question.agentId}:${question.conversation.pendingQuestion.id}`}>
          <div className="channel-question">
            <div className="channel-speaker-name">{question.displayName}</div>
            {renderers.question({
              question,
              disabled: questionDisabled,
              answer: (text) => void model.answer(question.agentId, question.conversation.pendingQuestion.id, text),
              typeAnswer: () => {
                model.setRecipients([question.agentId]);
                props.focusComposer();
              },
              pause: () => void model.pauseQuestion(question.agentId, question.conversation.pendingQuestion.id),
              repair: props.onRepair,
            })}
          </div>
        </Fragment>
      ))}
      {page.hasNewer && historyNav("bottom")}
      {conversation.approvals.map((card) => (
        <Fragment key={card.id}>
          {renderers.approval({ card, disabled: disabled, respond: (approved) => model.respond(card, approved) })}
        </Fragment>
      ))}
      <StateLine state={conversation.state} queueUsable={queueUsable} />
    </div>
  );
}

function StateLine({ state, queueUsable }: { state: string; queueUsable: boolean }) {
  const { t } = useT();
  let key = "";
  if (state === "interrupted") key = "ws.channels.interrupted";
  else if (state === "cancelled") key = queueUsable ? "ws.channels.currentStopped" : "ws.channels.cancelled";
  else if (state === "running") key = "ws.channels.replying";
  else if (state === "draining") key = "ws.draining";
  if (!key) return null;
  return (
    <p className="channel-state" role="status">
      {t(key)}
    </p>
  );
}
