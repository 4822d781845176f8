// A menu of the sidebar opened by a button: it focuses its first enabled
// item; the arrow keys, Home and End walk the enabled items round; Escape
// closes it and gives focus back to the button; a press outside closes it.

import { useEffect, useRef } from "react";

export type RosterMenuEntry =
  | { readonly kind: "item"; readonly id: string; readonly label: string; readonly note?: string; readonly disabled?: boolean; readonly onSelect: () => void }
  | { readonly kind: "heading"; readonly id: string; readonly label: string }
  | { readonly kind: "text"; readonly id: string; readonly label: string }
  | { readonly kind: "separator"; readonly id: string };

export interface RosterMenuProps {
  readonly entries: readonly RosterMenuEntry[];
  readonly button: React.RefObject<HTMLButtonElement | null>;
  readonly className: string;
  readonly label?: string;
  readonly onClose: () => void;
}

export function RosterMenu({ entries, button, className, label, onClose }: RosterMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  useEffect(() => {
    menu.current?.querySelector<HTMLButtonElement>("button:not(:disabled)")?.focus();
    const onPointer = (event: PointerEvent) => {
      const target = event.target as Node;
      if (!menu.current?.contains(target) && !button.current?.contains(target)) onClose();
    };
    document.addEventListener("pointerdown", onPointer, true);
    return () => document.removeEventListener("pointerdown", onPointer, true);
  }, [button, onClose]);

  const onKeyDown = (event: React.KeyboardEvent) => {
    const buttons = [...(menu.current?.querySelectorAll<HTMLButtonElement>("button:not(:disabled)") ?? [])];
    const index = buttons.indexOf(document.activeElement as HTMLButtonElement);
    const targets: Record<string, number> = { ArrowDown: (index + 1) % buttons.length, ArrowUp: (index - 1 + buttons.length) % buttons.length, Home: 0, End: buttons.length - 1 };
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
      button.current?.focus();
    } else if (event.key in targets && buttons.length > 0) {
      event.preventDefault();
      buttons[targets[event.key]!]?.focus();
    }
  };

  return (
    <div ref={menu} className={`roster-menu ${className}`} role="menu" aria-label={label} onKeyDown={onKeyDown}>
      {entries.map((entry) => {
        switch (entry.kind) {
          case "heading":
            return (
              <div key={entry.id} className="roster-menu-title" role="presentation">
                {entry.label}
              </div>
            );
          case "text":
            return (
              <div key={entry.id} className="roster-menu-text" role="presentation">
                {entry.label}
              </div>
            );
          case "separator":
            return <hr key={entry.id} className="roster-menu-separator" />;
          default:
            return (
              <button
                key={entry.id}
                type="button"
                role="menuitem"
                className="roster-menu-item"
                disabled={entry.disabled}
                onClick={() => {
                  onClose();
                  entry.onSelect();
                }}
              >
                <span className="roster-menu-label">
                  {entry.label}
                  {entry.note && <span className="roster-menu-note">{entry.note}</span>}
                </span>
              </button>
            );
        }
      })}
    </div>
  );
}
