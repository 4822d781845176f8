// Find in conversation: the bar under the header. The matches are selected in
// the page itself, so the user sees them where they are.

import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { findAllMatches, placeRowMatch, wrapIndex, type AnyMatch, type FindMatch } from "../../../ui/find/findMatches";
import { useT } from "../../../i18n/TranslationContext";

export interface FindBarProps {
  readonly area: RefObject<HTMLElement | null>;
  readonly query: string;
  readonly onQueryChange: (query: string) => void;
  // Changes whenever the shown conversation changes, so the search runs again.
  readonly revision: string;
  readonly onClose: () => void;
}

function select(match: FindMatch): void {
  const selection = document.getSelection();
  selection?.removeAllRanges();
  selection?.addRange(match.range);
  match.bubble.scrollIntoView?.({ block: "center" });
}

// While the page's selection shows a match, typed keys would go to the
// selection instead of the field; the field takes its own caret back first.
function reclaimTyping(field: HTMLInputElement, caret: readonly [number, number]): void {
  field.blur();
  field.focus({ preventScroll: true });
  field.setSelectionRange(caret[0], caret[1]);
}

export function FindBar({ area, query, onQueryChange, revision, onClose }: FindBarProps) {
  const { t, phrase } = useT();
  const field = useRef<HTMLInputElement>(null);
  const [matches, setMatches] = useState<AnyMatch[]>([]);
  // Only the latest wanted match is shown once its row is in the page.
  const wanted = useRef(0);
  const show = useCallback((match: AnyMatch, text: string) => {
    const ticket = ++wanted.current;
    if ("range" in match) return select(match);
    const placed = placeRowMatch(match, text);
    if (placed instanceof Promise) void placed.then((later) => later && ticket === wanted.current && select(later));
    else if (placed) select(placed);
  }, []);
  const [index, setIndex] = useState(0);
  const caret = useRef<[number, number]>([0, 0]);
  const showingMatch = useRef(false);

  useEffect(() => field.current?.focus(), []);

  useEffect(() => {
    const found = area.current ? findAllMatches(area.current, query) : [];
    setMatches(found);
    setIndex(0);
    if (found[0]) {
      show(found[0], query);
      showingMatch.current = true;
    }
  }, [area, query, revision, show]);

  const go = (wanted: number) => {
    if (matches.length === 0) return;
    const next = wrapIndex(wanted, matches.length);
    setIndex(next);
    show(matches[next]!, query);
    showingMatch.current = true;
  };

  const keepCaret = (input: HTMLInputElement) => {
    caret.current = [input.selectionStart ?? input.value.length, input.selectionEnd ?? input.value.length];
  };

  const status = matches.length === 0 ? "0" : t("ws.find.counter", { current: index + 1, total: matches.length });
  return (
    <div className="main-find" role="search">
      <input
        ref={field}
        type="search"
        className="main-find-field"
        aria-label={phrase("find")}
        value={query}
        onChange={(event) => {
          keepCaret(event.target);
          onQueryChange(event.target.value);
        }}
        onSelect={(event) => !showingMatch.current && keepCaret(event.currentTarget)}
        onKeyDown={(event) => {
          if (event.key !== "Enter" && event.key !== "Escape" && showingMatch.current) {
            showingMatch.current = false;
            reclaimTyping(event.currentTarget, caret.current);
          }
          if (event.key === "Enter") {
            event.preventDefault();
            go(event.shiftKey ? index - 1 : index + 1);
          } else if (event.key === "Escape") {
            event.preventDefault();
            event.stopPropagation();
            onClose();
          }
        }}
      />
      <span className="main-find-status" aria-live="polite">
        {status}
      </span>
      <button type="button" className="main-icon-button" aria-label={t("ws.find.previous")} title={t("ws.find.previous")} disabled={matches.length === 0} onClick={() => go(index - 1)}>
        ↑
      </button>
      <button type="button" className="main-icon-button" aria-label={t("ws.find.next")} title={t("ws.find.next")} disabled={matches.length === 0} onClick={() => go(index + 1)}>
        ↓
      </button>
      <button type="button" className="main-icon-button" aria-label={phrase("close")} title={phrase("close")} onClick={onClose}>
        ×
      </button>
    </div>
  );
}
