// The choice a task waits on: one button per option, chosen with A–H or 1–8
// while the focus is inside.

import { useRef, useState, type KeyboardEvent } from "react";
import { useT } from "../../../i18n/TranslationContext";
import { decisionKeyIndex, decisionLetter } from "../../model/transcript/decisionCard";

export interface DecisionCardProps {
  readonly question: string;
  readonly options: readonly string[];
  readonly busy: boolean;
  readonly onDecision: (option: string) => Promise<void>;
}

const MOVES: Record<string, number> = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };

export function DecisionCard({ question, options, busy, onDecision }: DecisionCardProps) {
  const { t } = useT();
  const [chosen, setChosen] = useState<number | null>(null);
  const [failed, setFailed] = useState(false);
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const disabled = busy || chosen !== null;

  const choose = (index: number) => {
    const option = options[index];
    if (disabled || option === undefined) return;
    setChosen(index);
    setFailed(false);
    onDecision(option).catch(() => {
      setChosen(null);
      setFailed(true);
    });
  };

  const onKeyDown = (event: KeyboardEvent) => {
    const move = MOVES[event.key];
    if (move !== undefined) {
      event.preventDefault();
      const current = buttons.current.findIndex((button) => button === document.activeElement);
      buttons.current[(current + move + options.length) % options.length]?.focus();
      return;
    }
    const index = decisionKeyIndex(event.key, options.length);
    if (index === null) return;
    event.preventDefault();
    choose(index);
  };

  return (
    <fieldset className="legacy-decision" disabled={disabled} onKeyDown={onKeyDown}>
      <legend>{t("decisionNeeded")}</legend>
      <p>{question}</p>
      {options.map((option, index) => (
        <button key={option} type="button" ref={(element) => void (buttons.current[index] = element)} onClick={() => choose(index)}>
          <span className="legacy-decision-key">{decisionLetter(index)}</span>
          <span>{option}</span>
          <span aria-hidden="true">{chosen === index ? "•••" : "›"}</span>
        </button>
      ))}
      <small>{failed ? t("decisionFailed") : t("decisionHint")}</small>
    </fieldset>
  );
}
