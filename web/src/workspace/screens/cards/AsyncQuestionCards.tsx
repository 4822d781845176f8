// Questions a colleague asked while it keeps working: one card each, above
// the composer. An answer leaves the draft alone.

import { shownOptions, useQuestionLanguages, type AsyncQuestion } from "./questionRules";
import { useT } from "../../../i18n/TranslationContext";

export interface AsyncQuestionCardsProps {
  readonly questions: readonly AsyncQuestion[];
  readonly disabled: boolean;
  readonly onAnswer: (requestId: string, option: string) => void;
  readonly onTypeAnswer: () => void;
}

export function AsyncQuestionCards({ questions, disabled, onAnswer, onTypeAnswer }: AsyncQuestionCardsProps) {
  const { t } = useT();
  useQuestionLanguages();
  const single = questions.length === 1;
  return (
    <>
      {questions.map((question) => {
        const title = question.header?.trim() || t("ws.question.async.title");
        const options = shownOptions(question.options);
        const hasOptions = options.length > 0;
        return (
          <section key={question.requestId} className="cards-card cards-async" role="group" aria-label={title}>
            <header className="cards-head">
              <span className="cards-icon" aria-hidden="true">
                ?
              </span>
              <h3 className="cards-title">{title}</h3>
            </header>
            <p className="cards-question-text">{question.question}</p>
            {hasOptions && (
              <div className="cards-options" role="group" aria-label={t("ws.question.choices")}>
                {options.map((option, index) => (
                  <button key={`${index}:${option}`} type="button" className="ui-button cards-option" disabled={disabled} onClick={() => onAnswer(question.requestId, option)}>
                    {option}
                  </button>
                ))}
                <button type="button" className="ui-button cards-option" disabled={disabled || !single} onClick={onTypeAnswer}>
                  {t("ws.question.otherInput")}
                </button>
              </div>
            )}
            <p className="cards-note">
              {single && `${t(hasOptions ? "ws.question.async.composerHint" : "ws.question.freeTextHint")} `}
              {t("ws.question.async.note")}
            </p>
          </section>
        );
      })}
    </>
  );
}
