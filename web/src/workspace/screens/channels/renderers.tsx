// What the main screen hands the thread to draw messages and cards. Until
// the shared transcript and cards are plugged in, plain stand-ins draw them.

import type { ReactNode } from "react";
import type { Translate } from "../../../i18n/translator";
import type { ChannelApproval, ChannelQuestion, ChannelTranscriptMessage } from "../../model/channels/channelRecords";
import type { ChannelColleague } from "./colleagues";

export interface TranscriptRenderProps {
  readonly history: readonly ChannelTranscriptMessage[];
  // null for the user's own messages.
  readonly colleague: ChannelColleague | null;
  readonly displayName: string;
}

export interface ApprovalRenderProps {
  readonly card: ChannelApproval;
  readonly disabled: boolean;
  readonly respond: (approved: boolean) => Promise<void> | void;
}

export interface QuestionRenderProps {
  readonly question: ChannelQuestion;
  readonly disabled: boolean;
  readonly answer: (text: string) => void;
  readonly typeAnswer: () => void;
  readonly pause: () => void;
  readonly repair: () => void;
}

export interface ChannelRenderers {
  readonly transcript: (props: TranscriptRenderProps) => ReactNode;
  readonly approval: (props: ApprovalRenderProps) => ReactNode;
  readonly question: (props: QuestionRenderProps) => ReactNode;
}

function entryText(entry: ChannelTranscriptMessage): string {
  if (entry.role === "user" && typeof entry.content === "string") return entry.content;
  if (typeof entry.text === "string") return entry.text;
  return "";
}

const OTHER_OPTION = "Other (type an answer)";

export function plainRenderers(t: Translate): ChannelRenderers {
  return {
    transcript: ({ history, colleague, displayName }) => (
      <div className={colleague ? "channel-speaker" : "channel-speaker channel-speaker-user"}>
        <div className="channel-speaker-name">{displayName}</div>
        {history.map((entry, index) => {
          const text = entryText(entry);
          return text ? (
            <p key={index} className="channel-speaker-text">
              {text}
            </p>
          ) : null;
        })}
      </div>
    ),
    approval: ({ card, disabled, respond }) => (
      <div className="channel-card" role="group" aria-label={t("ws.await.kind.approval")}>
        <div className="channel-card-title">{typeof card.title === "string" ? card.title : t("ws.await.kind.approval")}</div>
        <div className="channel-card-actions">
          <button type="button" className="channel-button channel-button-primary" disabled={disabled} onClick={() => respond(true)}>
            {t("ws.await.approve")}
          </button>
          <button type="button" className="channel-button" disabled={disabled} onClick={() => respond(false)}>
            {t("ws.approval.decline")}
          </button>
        </div>
      </div>
    ),
    question: ({ question, disabled, answer, typeAnswer, pause }) => {
      const pending = question.conversation.pendingQuestion;
      const options = (Array.isArray(pending.options) ? pending.options : []).filter(
        (option): option is string => typeof option === "string" && option.trim() !== OTHER_OPTION && option.trim() !== t("ws.question.otherInput"),
      );
      return (
        <div className="channel-card" role="group" aria-label={t("ws.question.title")}>
          <div className="channel-card-title">{t("ws.question.title")}</div>
          {typeof pending.question === "string" && <p>{pending.question}</p>}
          {options.length > 0 && (
            <div className="channel-card-actions" role="group" aria-label={t("ws.question.choices")}>
              {options.map((option) => (
                <button key={option} type="button" className="channel-button" disabled={disabled} onClick={() => answer(option)}>
                  {option}
                </button>
              ))}
              <button type="button" className="channel-button" disabled={disabled} onClick={typeAnswer}>
                {t("ws.question.otherInput")}
              </button>
            </div>
          )}
          <p className="channel-hint">{t(options.length > 0 ? "ws.question.composerHint" : "ws.question.freeTextHint")}</p>
          <button type="button" className="channel-button" disabled={disabled} onClick={pause}>
            {t("ws.question.pause")}
          </button>
        </div>
      );
    },
  };
}
