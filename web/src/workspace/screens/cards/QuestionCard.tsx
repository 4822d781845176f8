// The blocking question: the task waits until the user answers by an option
// or in the composer. Answering is held back while the answer could not be
// taken (running, unsupported, a broken connection, no budget to continue).

import type { Conversation } from "../../core/conversation";
import { connectionFailureReason } from "../../model/runs/conversationReadings";
import { questionStatusKey, questionText, savedStepKey, shownOptions, useQuestionLanguages, type BlockingQuestion } from "./questionRules";
import { useT } from "../../../i18n/TranslationContext";

export interface QuestionCardProps {
  readonly question: BlockingQuestion;
  readonly conversation: Conversation;
  readonly disabled: boolean;
  readonly supported: boolean;
  readonly onAnswer: (questionId: string, option: string) => void;
  readonly onPause?: (questionId: string) => void;
  readonly onRepair: () => void;
  readonly onTypeAnswer: () => void;
}

export function QuestionCard({ question, conversation, disabled, supported, onAnswer, onPause, onRepair, onTypeAnswer }: QuestionCardProps) {
  const { t } = useT();
  useQuestionLanguages();
  const running = conversation.state === "running" || conversation.state === "draining";
  const connection = connectionFailureReason(conversation);
  const continueAllowed = conversation.resumeAdmission?.allowed !== false;
  const blocked = disabled || !supported || running || connection !== null || !continueAllowed;
  const step = savedStepKey(question.step);
  // Filtered again here: the Chinese "other" texts may have loaded since.
  const options = shownOptions(question.options);
  const hasOptions = options.length > 0;
  const title = question.header?.trim() || t("ws.question.title");
  return (
    <section className="cards-card cards-question" role="group" aria-label={title}>
      <header className="cards-head">
        <span className="cards-icon" aria-hidden="true">
          ?
        </span>
        <h3 className="cards-title">{title}</h3>
        <span className="cards-state">{t(questionStatusKey({ ...question, options }))}</span>
      </header>
      <p className="cards-question-text">{questionText(question, t)}</p>
      {step && (
        <p className="cards-note">
          {t("ws.question.step")} {t(step)}
        </p>
      )}
      {running && <p className="cards-note">{t("ws.resume.finishing")}</p>}
      {!supported && (
        <p className="cards-alert" role="alert">
          {t("ws.question.unsupported")}
        </p>
      )}
      {!continueAllowed && (
        <p className="cards-alert" role="alert">
          {t("ws.resume.budget")}
        </p>
      )}
      {connection && (
        <div className="cards-alert" role="alert">
          <p>{t(`ws.resume.${connection}`)}</p>
          <button type="button" className="ui-button" disabled={disabled} onClick={onRepair}>
            {t("ws.resume.repairAction")}
          </button>
        </div>
      )}
      {hasOptions && (
        <div className="cards-options" role="group" aria-label={t("ws.question.choices")}>
          {options.map((option, index) => (
            <button key={`${index}:${option}`} type="button" className="ui-button cards-option" disabled={blocked} onClick={() => !blocked && onAnswer(question.id, option)}>
              {option}
            </button>
          ))}
          <button type="button" className="ui-button cards-option" disabled={blocked} onClick={onTypeAnswer}>
            {t("ws.question.otherInput")}
          </button>
        </div>
      )}
      <footer className="cards-foot">
        <p className="cards-note">{t(hasOptions ? "ws.question.composerHint" : "ws.question.freeTextHint")}</p>
        <p className="cards-note">
          {t("ws.question.saved")} {t("ws.question.noDefault")}
        </p>
        {onPause && (
          <button type="button" className="ui-button" disabled={disabled || !supported || running} onClick={() => onPause(question.id)}>
            {t("ws.question.pause")}
          </button>
        )}
      </footer>
    </section>
  );
}
