// The bottom notice: closes by itself after a while, but not while the user
// is pointing at it, working inside it, or while its undo runs.

import { useEffect, useRef, useState } from "react";
import "./toast.css";

export interface ToastProps {
  readonly text: string;
  // Changes with every new notice, so its timer starts again.
  readonly id: number;
  readonly onClose: () => void;
  readonly dismissLabel: string;
  readonly undoLabel?: string;
  readonly undoFailedText?: string;
  readonly onUndo?: () => Promise<void>;
}

export const TOAST_MS = 6_000;

export function Toast({ text, id, onClose, dismissLabel, undoLabel, undoFailedText, onUndo }: ToastProps) {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const [undoing, setUndoing] = useState(false);
  const [failed, setFailed] = useState(false);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    setFailed(false);
    setUndoing(false);
  }, [id]);

  const held = hovered || focused || undoing;
  useEffect(() => {
    if (held) return;
    const timer = setTimeout(() => closeRef.current(), TOAST_MS);
    return () => clearTimeout(timer);
  }, [held, id]);

  const undo = async () => {
    if (!onUndo || undoing) return;
    setUndoing(true);
    try {
      await onUndo();
      closeRef.current();
    } catch {
      setFailed(true);
    } finally {
      setUndoing(false);
    }
  };

  return (
    <div
      className="toast"
      role="status"
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={(event) => !event.currentTarget.contains(event.relatedTarget as Node | null) && setFocused(false)}
    >
      <span className="toast-text">{failed && undoFailedText ? undoFailedText : text}</span>
      {onUndo && undoLabel && !failed && (
        <button type="button" className="toast-undo" disabled={undoing} onClick={() => void undo()}>
          {undoLabel}
        </button>
      )}
      <button type="button" className="toast-close" aria-label={dismissLabel} title={dismissLabel} onClick={() => closeRef.current()}>
        ×
      </button>
    </div>
  );
}
