// The frame of every modal dialog: a backdrop, focus kept inside, Escape
// closes, and focus goes back where it was when the dialog closes.

import { useEffect, useId, useRef, useState, type ReactNode } from "react";
import { cycleFocus } from "./focusCycle";
import "./dialog.css";

export interface ModalDialogProps {
  readonly title: string;
  readonly onClose: () => void;
  readonly children: ReactNode;
  readonly className?: string;
  // While false, Escape and the backdrop do nothing (a save is running).
  readonly closable?: boolean;
}

const FIRST_CONTROL = "button, input, select, textarea";

export function ModalDialog({ title, onClose, children, className = "", closable = true }: ModalDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  // Read while rendering, before an autoFocus control inside takes the focus.
  const [previous] = useState(() => document.activeElement as HTMLElement | null);

  useEffect(() => {
    const root = dialog.current!;
    // React focuses an autoFocus control itself while mounting, without the attribute.
    if (!root.contains(document.activeElement)) {
      const first = root.querySelector<HTMLElement>("[autofocus]") ?? root.querySelector<HTMLElement>(FIRST_CONTROL) ?? root;
      first.focus();
    }
    return () => {
      if (previous && previous.isConnected) previous.focus({ preventScroll: true });
    };
  }, [previous]);

  return (
    <div className="dialog-backdrop" onMouseDown={(event) => event.target === event.currentTarget && closable && onClose()}>
      <div
        ref={dialog}
        className={`dialog ${className}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            event.stopPropagation();
            if (closable) closeRef.current();
            return;
          }
          cycleFocus(dialog.current!, event);
        }}
      >
        <h2 id={titleId} className="dialog-title">
          {title}
        </h2>
        {children}
      </div>
    </div>
  );
}
