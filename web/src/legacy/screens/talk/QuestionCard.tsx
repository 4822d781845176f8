// Questions that delegated work asks through the conversation: options to
// pick, an own answer, and one reply or cancellation per question card.
import { useRef, useState, type FormEvent } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { isExpired } from "../../model/cards/cardClock";
import type { QuestionRequest } from "../../model/cards/delegatedRequests";
import type { RegistryEntry } from "../../model/cards/interactionRegistry";
import { EMPTY_ANSWER, buildAnswers, chooseOption, toggleOwnAnswer, type AnswerState } from "../../model/cards/questionAnswers";
import { QuestionReplySender } from "../../model/cards/replySenders";
import type { QuestionReply } from "../../engine/operations/approvals";
import { useExpiryClock } from "./useExpiryClock";

export interface QuestionCardProps {
  readonly entry: RegistryEntry<QuestionRequest> & { readonly request: QuestionRequest };
  readonly heading?: string;
  readonly disabled: boolean;
  readonly onReply: (reply: QuestionReply) => Promise<void>;
}

const OUTCOME_KEYS = {
  answered: "externalQuestionAnswered",
  cancelled: "externalQuestionCancelled",
  timed_out: "externalQuestionExpired",
  interrupted: "externalQuestionInterrupted",
} as const;

const ANSWER_LIMIT = 4_000;

export function QuestionCard({ entry, heading, disabled, onReply }: QuestionCardProps) {
  const { t } = useT();
  const { request } = entry;
  const now = useExpiryClock(request.expiresAt);
  const sender = useRef(new QuestionReplySender());
  const [states, setStates] = useState<ReadonlyMap<string, AnswerState>>(new Map());
  const [sending, setSending] = useState(false);
  const [local, setLocal] = useState<"answered" | "cancelled" | null>(null);
  const [failed, setFailed] = useState(false);
  const outcome = entry.outcome ?? local ?? (isExpired(request.expiresAt, now) ? "timed_out" : undefined);
  const built = buildAnswers(request.questions, states);

  const change = (id: string, next: (state: AnswerState) => AnswerState) =>
    setStates((current) => new Map(current).set(id, next(current.get(id) ?? EMPTY_ANSWER)));

  const send = (cancelled: boolean) => {
    if (disabled || outcome !== undefined || sending) return;
    if (!cancelled && !built.ok) return;
    setSending(true);
    setFailed(false);
    const answers = cancelled || !built.ok ? {} : built.answers;
    sender.current
      .send({ questionId: request.questionId, sessionId: request.sessionId, turnId: request.turnId, answers, ...(cancelled ? { cancelled: true } : {}) }, onReply)
      .then((sent) => sent && setLocal(cancelled ? "cancelled" : "answered"), () => setFailed(true))
      .finally(() => setSending(false));
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    send(false);
  };

  return (
    <form className="talk-card talk-question" onSubmit={submit} aria-label={t("externalQuestionTitle")}>
      <header className="talk-card-head">
        <strong>
          {heading ? `${heading} · ` : ""}
          {t("externalQuestionTitle")}
        </strong>
        <span className="talk-card-status">{t(outcome ? OUTCOME_KEYS[outcome] : sending ? "externalQuestionSending" : "externalQuestionWaiting")}</span>
      </header>
      <fieldset disabled={disabled || outcome !== undefined || sending}>
        {request.questions.map((question) => {
          const state = states.get(question.id) ?? EMPTY_ANSWER;
          const options = question.options ?? [];
          const showText = options.length === 0 || (question.isOther === true && state.useCustom);
          return (
            <div key={question.id} className="talk-question-item">
              {question.header ? <small>{question.header}</small> : null}
              <p>{question.question}</p>
              {options.length > 0 ? <small>{t(question.multiSelect ? "externalQuestionMultiple" : "externalQuestionSingle")}</small> : null}
              {options.map((option) => (
                <label key={option.label} className="talk-question-option">
                  <input
                    type={question.multiSelect ? "checkbox" : "radio"}
                    name={question.id}
                    checked={state.selected.includes(option.label)}
                    onChange={() => change(question.id, (current) => chooseOption(question, current, option.label))}
                  />
                  <span>{option.label}</span>
                  {option.description ? <small>{option.description}</small> : null}
                </label>
              ))}
              {options.length > 0 && question.isOther ? (
                <label className="talk-question-option">
                  <input type={question.multiSelect ? "checkbox" : "radio"} name={question.id} checked={state.useCustom} onChange={() => change(question.id, (current) => toggleOwnAnswer(question, current))} />
                  <span>{t("externalQuestionOther")}</span>
                </label>
              ) : null}
              {showText ? (
                <textarea
                  rows={2}
                  maxLength={ANSWER_LIMIT}
                  placeholder={t("externalQuestionPlaceholder")}
                  value={state.custom}
                  onChange={(event) => {
                    const custom = event.target.value;
                    change(question.id, (current) => ({ ...current, custom }));
                  }}
                />
              ) : null}
            </div>
          );
        })}
      </fieldset>
      {outcome === undefined ? (
        <>
          <p className="talk-card-hint">{t("externalQuestionPrivacy")}</p>
          <div className="talk-card-actions">
            <button type="button" className="ui-button" disabled={disabled || sending} onClick={() => send(true)}>
              {t("externalQuestionCancel")}
            </button>
            <button type="submit" className="ui-button primary" disabled={disabled || sending || !built.ok}>
              {t("externalQuestionSubmit")}
            </button>
          </div>
          {failed ? <p className="talk-card-error" role="alert">{t("externalQuestionFailed")}</p> : null}
          {!built.ok && built.error === "limit" ? <p className="talk-card-error" role="alert">{t("externalQuestionLimit")}</p> : null}
        </>
      ) : null}
    </form>
  );
}
