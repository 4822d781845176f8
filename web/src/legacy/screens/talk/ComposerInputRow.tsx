// The composer's text box with its one button: stop while the conversation
// works, else send. The box grows with what is typed.
import { useLayoutEffect, useRef, type ClipboardEvent, type KeyboardEvent, type RefObject } from "react";

export interface ComposerInputRowProps {
  readonly value: string;
  readonly placeholder: string;
  readonly busy: boolean;
  readonly canSend: boolean;
  readonly disabled?: boolean;
  readonly sendLabel: string;
  readonly stopLabel: string;
  // The caret comes along so completions can follow what is typed.
  readonly onChange: (value: string, caret: number) => void;
  readonly onPaste?: (event: ClipboardEvent<HTMLTextAreaElement>) => void;
  readonly boxRef?: RefObject<HTMLTextAreaElement | null>;
  readonly onKeyDown: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
  readonly onSend: () => void;
  readonly onStop: () => void;
}

const MIN_HEIGHT = 38;
const MAX_HEIGHT = 160;

const pixels = (value: string, fallback: number): number => {
  const parsed = Number.parseFloat(value);
  return Number.isFinite(parsed) && parsed > 0 ? parsed : fallback;
};

function fitHeight(box: HTMLTextAreaElement): void {
  const style = getComputedStyle(box);
  const min = pixels(style.minHeight, MIN_HEIGHT);
  const max = pixels(style.maxHeight, MAX_HEIGHT);
  box.style.height = "0px";
  const wanted = box.scrollHeight;
  const height = Math.min(Math.max(wanted, min), max);
  box.style.height = `${height}px`;
  box.style.overflowY = wanted > height + 1 ? "auto" : "hidden";
}

export function ComposerInputRow({ value, placeholder, busy, canSend, disabled, sendLabel, stopLabel, onChange, onKeyDown, onSend, onStop, onPaste, boxRef }: ComposerInputRowProps) {
  const own = useRef<HTMLTextAreaElement>(null);
  const box = boxRef ?? own;
  useLayoutEffect(() => {
    if (box.current) fitHeight(box.current);
  }, [box, value]);
  useLayoutEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    let width = element.clientWidth;
    const observer = new ResizeObserver(() => {
      if (Math.abs(element.clientWidth - width) < 1) return;
      width = element.clientWidth;
      fitHeight(element);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [box]);
  return (
    <div className="talk-composer-row">
      <textarea ref={box} className="talk-composer-box" rows={1} value={value} placeholder={placeholder} aria-label={placeholder} disabled={disabled} onChange={(event) => onChange(event.target.value, event.target.selectionStart)} onKeyDown={onKeyDown} onPaste={onPaste} />
      {busy ? (
        <button type="button" className="ui-button talk-composer-stop" onClick={onStop}>
          {stopLabel}
        </button>
      ) : (
        <button type="button" className="ui-button primary talk-composer-send" disabled={!canSend} aria-label={sendLabel} onClick={onSend}>
          {sendLabel} ↑
        </button>
      )}
    </div>
  );
}
